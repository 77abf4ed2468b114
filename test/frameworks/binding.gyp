# The addon through which script tests control the stand-in casting
# frameworks (frameworks.js). It links the stand-in library of the root
# build, so build the root first, then: node-gyp rebuild --directory test/frameworks
{
  'targets': [
    {
      'target_name': 'frameworks_control',
      'sources': ['control/frameworks_control.cc'],
      'cflags_cc': ['-Wno-cast-function-type'],
      'include_dirs': [
        "<!(node -p \"require('node:path').dirname(require.resolve('nan/nan.h'))\")",
        'include',
      ],
      'libraries': [
        '<(module_root_dir)/../../build/Release/casting_frameworks_standin.so',
        # The root build's folder, seen from build/Release here.
        "-Wl,-rpath,'$$ORIGIN/../../../../build/Release'",
      ],
    },
  ],
}
