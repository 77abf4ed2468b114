# Objective-C on Linux. gyp's make generator compiles .m and .mm files only
# when it builds for macOS, so on Linux the targets that hold Objective-C
# compile it through rules, with clang over GNUstep Foundation (the GNU
# runtime, which has no ARC), and link the objects with the rest. The GNU
# runtime's headers come with gcc's Objective-C support, behind clang's own.
#   gnustep_objc          1 on Linux where gnustep-config is found, else 0
#   gnustep_objc_cflags   clang's flags for Objective-C and Objective-C++
#   gnustep_libraries     GNUstep Foundation and the runtime, for the link
{
  'variables': {
    'variables': {
      'conditions': [
        ['OS=="linux"', {
          'gnustep_objc%': '<!(sh -c "command -v gnustep-config >/dev/null && echo 1 || echo 0")',
        }, {
          'gnustep_objc%': 0,
        }],
      ],
    },
    'gnustep_objc%': '<(gnustep_objc)',
    'conditions': [
      ['gnustep_objc==1', {
        'gnustep_objc_cflags': [
          '-fobjc-runtime=gcc',
          '<!@(gnustep-config --objc-flags)',
          '-idirafter', '<!(gcc -print-file-name=include)',
          # After GNUstep's own flags, which turn exceptions on.
          '-fno-exceptions', '-fno-objc-exceptions',
          '-fPIC',
        ],
        'gnustep_libraries': ['<!@(gnustep-config --base-libs)'],
      }],
    ],
  },
}
