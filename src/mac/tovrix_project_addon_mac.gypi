# The macOS deliverable tovrix_project_addon_mac: the script binding over the
# casting frameworks. On macOS, Xcode's clang builds the Objective-C++ with
# ARC and the bundle links the vendor frameworks from
# vqsdk_mac_framework_dir; the host's run-path folders find them at load.
# On Linux the target exists where GNUstep does (gnustep_objc.gypi): clang
# builds the Objective-C++ without ARC, and the module links the stand-in
# frameworks of test/frameworks, whose gypi the root binding.gyp includes
# beside this one. Expects shared_binding_sources and posix_platform_sources
# from the root binding.gyp.
{
  'includes': ['gnustep_objc.gypi'],
  'variables': {
    # Holds TovrixMacSDK.framework, VqMacLive.framework and
    # VqMouseControlModule.framework.
    'vqsdk_mac_framework_dir%': '<(module_root_dir)/VQSDK/mac',
  },
  'conditions': [
    ['OS=="mac" or gnustep_objc==1', {
      'targets': [
        {
          'target_name': 'tovrix_project_addon_mac',
          'sources': [
            '<@(shared_binding_sources)',
            '<@(posix_platform_sources)',
            'bridge_start.cc',
            'exports_mac.cc',
            'keep_loaded.cc',
            'placeholders.cc',
            'session_events.cc',
            'task_service.cc',
            'reverse_control_and_proxy.mm',
            'run_loop_pump.mm',
            'session_delegates.mm',
            'tovrix_project_lib_mac_imp.mm',
          ],
          'defines': ['TOVRIX_MAC_BRIDGE'],
          'conditions': [
            ['OS=="mac"', {
              'mac_framework_dirs': ['<(vqsdk_mac_framework_dir)'],
              'link_settings': {
                'libraries': [
                  '$(SDKROOT)/System/Library/Frameworks/CoreFoundation.framework',
                  '$(SDKROOT)/System/Library/Frameworks/Foundation.framework',
                  '-framework TovrixMacSDK',
                  '-framework VqMacLive',
                  '-framework VqMouseControlModule',
                ],
              },
              'xcode_settings': {
                'CLANG_ENABLE_OBJC_ARC': 'YES',
              },
            }],
            ['OS=="linux"', {
              'dependencies': ['casting_frameworks_standin'],
              'rules': [
                {
                  'rule_name': 'objcxx_with_clang',
                  'extension': 'mm',
                  'inputs': [
                    '../arguments.h',
                    '../logger.h',
                    '../platform/platform.h',
                    '../platform/standard_output.h',
                    '../tovrix_project_lib.h',
                    '../trace.h',
                    '../window_record.h',
                    'casting_frameworks.h',
                    'debug_log.h',
                    'objc_helpers.h',
                    'run_loop_pump.h',
                    'session_delegates.h',
                    'session_events.h',
                    'task_service.h',
                    'tovrix_project_lib_mac_imp.h',
                  ],
                  'outputs': ['<(INTERMEDIATE_DIR)/<(RULE_INPUT_ROOT).o'],
                  'action': [
                    'clang++', '-x', 'objective-c++', '-std=gnu++17', '-fno-rtti',
                    '<@(gnustep_objc_cflags)',
                    '>@(sanitize_cflags)',
                    '-fvisibility=hidden',
                    '-DTOVRIX_MAC_BRIDGE',
                    # __FILE__ as g++ writes it for the .cc files beside.
                    '-fmacro-prefix-map=<(module_root_dir)/=../',
                    '-I<(node_root_dir)/include/node',
                    '-c', '<(RULE_INPUT_PATH)', '-o', '<@(_outputs)',
                  ],
                  'message': 'CLANG++ <(RULE_INPUT_PATH)',
                  'process_outputs_as_sources': 1,
                },
              ],
              'libraries': ['<@(gnustep_libraries)', '-ldl', '-lpthread'],
            }],
          ],
        },
      ],
    }],
  ],
}
