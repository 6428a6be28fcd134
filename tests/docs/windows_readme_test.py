"""The README.txt of the Windows ZIP tells a player what the README does:
every key of the README's table of keys, the mouse, and the files the game
writes in %APPDATA%\\tavrel.

    usage: windows_readme_test.py REPOSITORY_ROOT
"""
import re
import sys


def readme_keys(readme):
    """The keys of the README's table of moves and keys, one by one."""
    table = readme.split('| Key | Move |\n|---|---|\n', 1)[1].split('\n\n', 1)[0]
    return [key for row in table.splitlines() for key in row.split('|')[1].strip().split(', ')]


def text_keys(text):
    """The keys README.txt lists: the first column of its key lines (two keys
    share a line as 'H  help  T  tutorial'); '9 6 3' is three keys."""
    block = text.split('\nKeys (', 1)[1].split('\n\n', 1)[0].splitlines()[1:]
    keys = set()
    for line in block:
        for column in re.split(r' {2,}', line.strip())[0::2]:
            for key in column.split(', '):
                keys.update(key.split(' ') if re.fullmatch(r'\d( \d)+', key) else [key])
    return keys


def main():
    root = sys.argv[1]
    with open(f'{root}/README.md', encoding='utf-8') as file:
        readme = file.read()
    with open(f'{root}/windows/README.txt', encoding='utf-8') as file:
        text = file.read()
    problems = []
    wanted = readme_keys(readme)
    if len(wanted) < 15:
        problems.append(f"the README's table of keys was not found whole: {wanted}")
    shown = text_keys(text)
    problems += [f'README.txt lists no key {key}' for key in wanted if key not in shown]
    if 'With the mouse' not in text:
        problems.append('README.txt says nothing of the mouse')
    # The files the README says the game keeps in the player's data folder.
    for name in ('game.txt', 'games.log'):
        if name not in text:
            problems.append(f'README.txt does not say that the game writes {name}')
    if 'never creates that folder' in ' '.join(text.split()):
        problems.append('README.txt says the game never creates its folder, which it writes to')
    for problem in problems:
        print(f'FAILED: {problem}')
    if not problems:
        print(f'ok: README.txt lists the {len(wanted)} keys of the README, the mouse and the files')
    return 1 if problems else 0


sys.exit(main())
