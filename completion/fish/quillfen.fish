# fish completion for quillfen
complete -c quillfen -f
complete -c quillfen -s C -l data -x -a '(__fish_complete_directories)' -d 'read the data files from DIR'
complete -c quillfen -l printer -r -F -a 'lp lp: lp-raw lp-raw: text: pdf: csv:' -d 'where printed reports go'
complete -c quillfen -l mono -d 'take the display to be monochrome'
complete -c quillfen -l no-mouse -d 'do not ask the terminal for mouse reports'
complete -c quillfen -s q -l quiet -d 'no terminal bells'
complete -c quillfen -l keys -r -F -d 'headless: take the keys from the key script FILE'
complete -c quillfen -l screen-out -r -F -d 'headless: write screen snapshots to FILE'
complete -c quillfen -s h -l help -d 'show the help and exit'
complete -c quillfen -l version -d 'show the version and exit'
