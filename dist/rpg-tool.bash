# bash completion for rpg-tool. The commands and their options are read from
# rpg-tool's own help, so that they are those of the installed program.

_rpg_tool_help()
{
    "${COMP_WORDS[0]}" "$@" --help 2>/dev/null
}

# Candidates one a line into COMPREPLY, so that names with spaces stay whole.
_rpg_tool_reply()
{
    mapfile -t COMPREPLY < <("$@")
}

_rpg_tool()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()

    # The command: the first one or two words after the global options.
    local i=1 command=()
    while ((i < COMP_CWORD)); do
        case ${COMP_WORDS[i]} in
            --archive) ((i += 2)); continue ;;
            -*) ((i++)); continue ;;
        esac
        break
    done
    if ((i < COMP_CWORD)); then
        command=("${COMP_WORDS[i]}")
        if [[ ${COMP_WORDS[i]} == zip ]]; then
            if ((i + 1 < COMP_CWORD)); then
                command+=("${COMP_WORDS[i + 1]}")
            else
                _rpg_tool_reply compgen -W "$(_rpg_tool_help zip | awk '$1 == "zip" {print $2}')" -- "$cur"
                return
            fi
        fi
    fi

    if ((${#command[@]} == 0)); then
        if [[ $prev == --archive ]]; then
            _rpg_tool_reply compgen -f -- "$cur"
        elif [[ $cur == -* ]]; then
            _rpg_tool_reply compgen -W "--archive --help --version" -- "$cur"
        else
            local commands
            commands=$(_rpg_tool_help | awk '/^Commands/ {on = 1; next} on && /^$/ {exit} on && /^  [a-z]/ {print $1}' | sort -u)
            _rpg_tool_reply compgen -W "$commands" -- "$cur"
        fi
        return
    fi

    # Options of the command, from its help: "  --size WxH  ..." or "  -o OUT  ...".
    local help
    help=$(_rpg_tool_help "${command[@]}")
    if [[ $prev == -* ]]; then
        local value
        value=$(awk -v option="$prev" '$1 == option && $2 ~ /^[A-Z]/ {print $2; exit}' <<<"$help")
        case $value in
            "") ;;
            OUT* | FILE* | ZIP* | DIR*) _rpg_tool_reply compgen -f -- "$cur"; return ;;
            FORMAT) _rpg_tool_reply compgen -W "png bmp ppm jpg" -- "$cur"; return ;;
            B) _rpg_tool_reply compgen -W "8 15 16 24 32" -- "$cur"; return ;;
            F) [[ ${command[0]} == render ]] && _rpg_tool_reply compgen -W "12.5 25 50 100 200 400" -- "$cur"; return ;;
            WxH) [[ ${command[0]} == render && $prev == --size ]] && _rpg_tool_reply compgen -W "whole" -- "$cur"; return ;;
            *) return ;;
        esac
    fi
    if [[ $cur == -* ]]; then
        _rpg_tool_reply compgen -W "$(awk '/^Options:/ {on = 1; next} on && /^$/ {exit} on && /^  -/ {sub(/,$/, "", $1); print $1; if ($2 ~ /^--/) print $2}' <<<"$help")" -- "$cur"
    else
        _rpg_tool_reply compgen -f -- "$cur"
    fi
}

complete -o filenames -F _rpg_tool rpg-tool
