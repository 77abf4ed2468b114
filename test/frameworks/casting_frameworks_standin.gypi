# The stand-in casting frameworks for tests on Linux: one shared library in
# place of TovrixMacSDK, VqMacLive and VqMouseControlModule, which the macOS
# module links and finds by name when it loads, as it does the real
# frameworks on macOS. Included by the root binding.gyp beside
# src/mac/tovrix_project_addon_mac.gypi, whose gnustep_objc.gypi gives the
# Objective-C variables used here.
{
  'conditions': [
    ['gnustep_objc==1', {
      'targets': [
        {
          'target_name': 'casting_frameworks_standin',
          'type': 'shared_library',
          'sources': [
            'src/delegate_events.m',
            'src/message_log.m',
            'src/reset.m',
            'src/run_loop_passes.m',
            'src/tovrix_mac_sdk.m',
            'src/vq_mac_live.m',
            'src/vq_mouse_control.m',
          ],
          'rules': [
            {
              'rule_name': 'objc_with_clang',
              'extension': 'm',
              'inputs': [
                'include/TovrixMacSDK.h',
                'include/VqMacLive.h',
                'include/VqMouseControlModule.h',
                'include/frameworks_control.h',
                'src/standin_internal.h',
              ],
              'outputs': ['<(INTERMEDIATE_DIR)/<(RULE_INPUT_ROOT).o'],
              'action': [
                'clang', '-x', 'objective-c', '<@(gnustep_objc_cflags)',
                '-I<(RULE_INPUT_DIRNAME)/../include',
                '-c', '<(RULE_INPUT_PATH)', '-o', '<@(_outputs)',
              ],
              'message': 'CLANG <(RULE_INPUT_PATH)',
              'process_outputs_as_sources': 1,
            },
          ],
          'libraries': ['<@(gnustep_libraries)'],
        },
      ],
    }],
  ],
}
