# The benchmarks' own native helpers, built by hand beside the benchmarks and
# never part of the module: node-gyp rebuild --directory bench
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
    {
      # A NAN function that does nothing, and one that only calls the stand-in
      # library's TovrixScreenCount.
      'target_name': 'nan_calls',
      'sources': ['baselines/nan_calls.cc'],
      'include_dirs': ["<!(node -p \"require('node:path').dirname(require.resolve('nan/nan.h'))\")"],
      'libraries': ['-ldl'],
    },
    {
      # Threads that post events through the stand-in library's callback
      # table, or to an N-API threadsafe function.
      'target_name': 'posters',
      'sources': ['baselines/posters.cc'],
      'cflags_cc': ['-std=c++17'],
      'libraries': ['-ldl', '-lpthread'],
    },
  ],
}
