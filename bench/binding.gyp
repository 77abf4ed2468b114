# The benchmark's own native helper, built by hand beside the bench and never
# part of the module: node-gyp rebuild --directory bench
{
  'targets': [
    {
      'target_name': 'memset_baseline',
      'sources': ['memset_baseline.cc'],
      'include_dirs': [
        "<!(node -p \"require('node:path').dirname(require.resolve('nan/nan.h'))\")",
        '../src',
      ],
      'cflags_cc': ['-std=c++17'],
    },
  ],
}
