{
  'includes': [
    'src/mac/tovrix_project_addon_mac.gypi',
    'test/frameworks/casting_frameworks_standin.gypi',
  ],
  'variables': {
    # 1 builds the modules with AddressSanitizer and UBSan (--sanitize=1);
    # scripts/sanitize.sh builds and runs them.
    'sanitize%': 0,
    # The script binding and what both bridges share (event records and
    # their deliveries, logger). Each build adds its bridge and its platform
    # layer.
    'shared_binding_sources': [
      'src/tovrix_project_addon.cc',
      'src/arguments.cc',
      'src/window_list_object.cc',
      'src/event_records.cc',
      'src/logger.cc',
    ],
    # The platform layer of the macOS build, and of the Windows bridge where
    # it runs on POSIX.
    'posix_platform_sources': [
      'src/platform/platform_posix.cc',
      'src/platform/standard_output.cc',
      'src/platform/standard_output_posix.cc',
    ],
  },
  'target_defaults': {
    'variables': {
      # The sanitizers' compiler flags, also for the Objective-C++ that the
      # macOS target compiles by a rule of its own.
      'sanitize_cflags': [],
      'conditions': [
        ['sanitize==1', {
          'sanitize_cflags': ['-fsanitize=address,undefined', '-fno-sanitize-recover=undefined',
                              '-fno-omit-frame-pointer'],
        }],
      ],
    },
    'include_dirs': ["<!(node -p \"require('node:path').dirname(require.resolve('nan/nan.h'))\")"],
    # The modules export nothing of their own: the host finds them through
    # the registration their static initialiser makes.
    'cflags': ['-fvisibility=hidden'],
    'cflags_cc': ['-std=c++17', '-Wall', '-Wextra', '-Wno-unused-parameter', '-Wno-cast-function-type'],
    'xcode_settings': {'CLANG_CXX_LANGUAGE_STANDARD': 'c++17', 'GCC_SYMBOLS_PRIVATE_EXTERN': 'YES'},
    'conditions': [
      ['sanitize==1', {
        'cflags': ['>@(sanitize_cflags)'],
        'ldflags': ['-fsanitize=address,undefined'],
      }],
    ],
  },
  'targets': [
    {
      # The Windows deliverable: the bridge over the sender library. Elsewhere
      # the same bridge runs over the POSIX platform layer.
      'target_name': 'tovrix_project_addon',
      'sources': [
        '<@(shared_binding_sources)',
        'src/win/bridge_start.cc',
        'src/win/exports_win.cc',
        'src/win/entry_points.cc',
        'src/win/icon_files.cc',
        'src/win/sdk_folder.cc',
        'src/win/sender_library.cc',
        'src/win/sender_posters.cc',
        'src/win/tovrix_project_lib_win.cc',
        'src/win/window_list.cc',
      ],
      'conditions': [
        ['OS=="win"', {
          # 32-bit, like the host it loads into (node-gyp --arch=ia32). The
          # host's functions are imported from node.exe through node-gyp's
          # delay-load hook, which maps that name to the running executable.
          'sources': [
            'src/platform/platform_win32.cc',
            'src/platform/standard_output.cc',
            'src/platform/standard_output_win32.cc',
          ],
          'defines': ['NOMINMAX', '_HAS_EXCEPTIONS=0'],
          'msvs_settings': {
            'VCCLCompilerTool': {'AdditionalOptions': ['/std:c++17'], 'ExceptionHandling': 0},
          },
        }, {
          'sources': ['<@(posix_platform_sources)'],
          'libraries': ['-ldl', '-lpthread'],
        }],
      ],
    },
  ],
}
