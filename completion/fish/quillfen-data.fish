# fish completion for quillfen-data
set -l commands build check export
complete -c quillfen-data -f
complete -c quillfen-data -n "not __fish_seen_subcommand_from $commands" -a build -d 'write a data directory from readable source'
complete -c quillfen-data -n "not __fish_seen_subcommand_from $commands" -a check -d 'report every defect of a data directory'
complete -c quillfen-data -n "not __fish_seen_subcommand_from $commands" -a export -d 'write the readable source of a data directory'
complete -c quillfen-data -n "not __fish_seen_subcommand_from $commands" -l version -d 'show the version and exit'
complete -c quillfen-data -s h -l help -d 'show the help and exit'
complete -c quillfen-data -n "__fish_seen_subcommand_from build" -l separator -x -a ', ; tab' -d 'field separator of the tables'
complete -c quillfen-data -n "__fish_seen_subcommand_from build" -l encoding -x -a 'utf-8 cp1252 latin1' -d 'encoding of the tables'
complete -c quillfen-data -n "__fish_seen_subcommand_from build" -l decimal-comma -d 'prices are written 1.299,00 or 1299,00'
complete -c quillfen-data -n "__fish_seen_subcommand_from build" -l group-repeated -d 'a row repeating the description above is another price'
complete -c quillfen-data -n "__fish_seen_subcommand_from build" -l strict -d 'treat warnings as errors'
complete -c quillfen-data -n "__fish_seen_subcommand_from build" -l force -d 'write DIR even when an installed package owns it'
complete -c quillfen-data -n "__fish_seen_subcommand_from export" -l force -d 'replace source files that differ from the export'
complete -c quillfen-data -n "__fish_seen_subcommand_from $commands" -a '(__fish_complete_directories)'
