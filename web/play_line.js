// The game in play on the page: the address follows it (?seed=N), Share
// copies a link that opens this very position to play on (?seed=N&moves=...,
// which the game takes as --seed N --moves ...), Continue appears while the
// game kept from the last visit may be continued, and storage the browser
// refuses is said on the page while play goes on. The game's news comes
// through the one `tavrel` event (page_channel.hpp): "game" and "kept".
(function playLine() {
  'use strict';

  const share = document.getElementById('share');
  const shareLink = document.getElementById('share-link');
  const resume = document.getElementById('continue');
  const storageNote = document.getElementById('storage-note');
  let query = '';

  function linkOf(gameQuery) {
    return `${window.location.origin}${window.location.pathname}?${gameQuery}`;
  }

  window.addEventListener('tavrel', (event) => {
    const { what, text } = event.detail;
    if (what === 'game') {
      query = text;
      const seed = new URLSearchParams(text).get('seed');
      // Only the seed: a reload then starts the seed's game, offering to continue this one.
      const address = `${window.location.pathname}?seed=${seed}`;
      if (window.location.pathname + window.location.search !== address) {
        window.history.replaceState(null, '', address);
      }
      shareLink.hidden = true;
    } else if (what === 'kept') {
      const [seed, moves] = text.split(' ');
      resume.hidden = text === '';
      resume.textContent = text === '' ? 'Continue' : `Continue ${seed}, move ${moves}`;
    }
  });

  // The link is shown as well, selected, for browsers that refuse the clipboard.
  share.addEventListener('click', async () => {
    share.blur();
    if (query === '') return;
    const link = linkOf(query);
    shareLink.value = link;
    shareLink.hidden = false;
    shareLink.select();
    try {
      await navigator.clipboard.writeText(link);
      shareLink.title = 'Copied';
    } catch (error) {
      shareLink.title = 'Copy this link';
    }
  });
  for (const type of ['keydown', 'keyup', 'keypress']) {
    shareLink.addEventListener(type, (event) => event.stopPropagation());
  }

  // Told by web/data_folder.js, inside the game's script.
  window.Module.tavrelStorageProblem = (text) => {
    storageNote.textContent = `${text}. The game goes on, but is not kept.`;
    storageNote.hidden = false;
  };
})();
