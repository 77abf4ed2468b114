# Test-only native pieces: the stand-in sender library in three variants and
# the addon through which script controls it. Build: cd test && node-gyp rebuild
{
  'target_defaults': {
    'cflags_cc': [ '-std=c++17' ],
    'cflags_cc!': [ '-std=gnu++17', '-fno-exceptions' ],
  },
  'variables': {
    'standin_sources': [ 'sender_standin/sender_standin.cc' ],
  },
  'targets': [
    {
      'target_name': 'sender_standin_full',
      'type': 'shared_library',
      'product_prefix': '',
      'sources': [ '<@(standin_sources)' ],
      'defines': [ 'STANDIN_VARIANT_FULL' ],
      'cflags': [ '-fvisibility=hidden' ],
      'ldflags': [ '-pthread' ],
    },
    {
      'target_name': 'sender_standin_partial',
      'type': 'shared_library',
      'product_prefix': '',
      'sources': [ '<@(standin_sources)' ],
      'defines': [ 'STANDIN_VARIANT_PARTIAL' ],
      'cflags': [ '-fvisibility=hidden' ],
      'ldflags': [ '-pthread' ],
    },
    {
      'target_name': 'sender_standin_nocreate',
      'type': 'shared_library',
      'product_prefix': '',
      'sources': [ '<@(standin_sources)' ],
      'defines': [ 'STANDIN_VARIANT_NOCREATE' ],
      'cflags': [ '-fvisibility=hidden' ],
      'ldflags': [ '-pthread' ],
    },
    {
      'target_name': 'standin_control',
      'sources': [ 'support/standin_control.cc' ],
      'include_dirs': [ '../node_modules/nan', 'sender_standin' ],
      'libraries': [ '-ldl' ],
    },
  ],
}
