# Bash completion of zentor-ctl.
_zentor_ctl() {
    local cur prev words cword
    _init_completion 2>/dev/null || {
        cur="${COMP_WORDS[COMP_CWORD]}"
        prev="${COMP_WORDS[COMP_CWORD-1]}"
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    }
    local devices="keyboard mouse pad headset"
    # The words after the options.
    local args=() word skip=0
    for word in "${words[@]:1:cword-1}"; do
        if ((skip)); then skip=0; continue; fi
        case $word in
            --json) ;;
            --simulate) skip=1 ;;
            --simulate=*) ;;
            *) args+=("$word") ;;
        esac
    done
    case $prev in
        --simulate) COMPREPLY=($(compgen -W "keyboard,mouse keyboard,mouse:receiver keyboard,mouse,pad,headset" -- "$cur")); return ;;
        --mode) COMPREPLY=($(compgen -W "Static Breathing Wave Spectrum Off" -- "$cur")); return ;;
        --direction) COMPREPLY=($(compgen -W "left right" -- "$cur")); return ;;
        --colour|--color|--brightness|--speed) return ;;
    esac
    case ${#args[@]} in
        0) COMPREPLY=($(compgen -W "list profile lighting dpi rate watch --json --simulate --help" -- "$cur")) ;;
        1)
            case ${args[0]} in
                profile) COMPREPLY=($(compgen -W "list get set export import" -- "$cur")) ;;
                lighting) COMPREPLY=($(compgen -W "get set" -- "$cur")) ;;
                dpi) COMPREPLY=($(compgen -W "get set stage" -- "$cur")) ;;
                rate) COMPREPLY=($(compgen -W "mouse keyboard" -- "$cur")) ;;
            esac ;;
        2)
            case ${args[0]} in
                profile|lighting) COMPREPLY=($(compgen -W "$devices" -- "$cur")) ;;
                dpi) COMPREPLY=($(compgen -W "mouse" -- "$cur")) ;;
                rate) [[ ${args[1]} == mouse ]] &&
                          COMPREPLY=($(compgen -W "125 250 500 1000 2000" -- "$cur")) ||
                          COMPREPLY=($(compgen -W "125 250 500 1000" -- "$cur")) ;;
            esac ;;
        *)
            if [[ ${args[0]} == profile && ${#args[@]} == 3 &&
                  ( ${args[1]} == export || ${args[1]} == import ) ]]; then
                COMPREPLY=($(compgen -f -- "$cur"))
            elif [[ ${args[0]} == lighting && ${args[1]} == set ]]; then
                COMPREPLY=($(compgen -W "--mode --colour --brightness --speed --direction" -- "$cur"))
            fi ;;
    esac
}
complete -F _zentor_ctl zentor-ctl
