// The page's host: the game's requests arrive at window.tomatoHost.call(method, ...args).
// A publisher's page replaces window.tomatoHost with its own object (any time:
// each request looks it up); callbacks go back through
// window.tomato.send(objectName, methodName, value).
//
// This default one stands in for the publisher: a pretend rewarded ad that
// calls back after its countdown, the exit prompt, notices for the other
// requests, and the service values from host.json beside the page.
'use strict';
(function () {
  const AD_SECONDS = 3;
  const NOTICE_SECONDS = 2;
  const DEFAULTS = { email: 'tomato.table.help', moreGame: '1', policy: '1' };
  let services = null;

  function serviceValues() {
    if (!services)
      services = fetch('host.json')
        .then((r) => (r.ok ? r.json() : {}))
        .catch(() => ({}))
        .then((j) => {
          const out = Object.assign({}, DEFAULTS);
          for (const k of Object.keys(DEFAULTS)) if (typeof j[k] === 'string') out[k] = j[k];
          return out;
        });
    return services;
  }

  function layer(className) {
    const d = document.createElement('div');
    d.className = `tt-layer ${className}`;
    document.body.appendChild(d);
    return d;
  }

  function card(parent, sprite, className) {
    const c = document.createElement('div');
    c.className = `tt-card ${className}`;
    try {
      c.style.backgroundImage = `url(${window.tomato.artUrl(`art/${sprite}.svg`)})`;
      c.style.backgroundColor = 'transparent';
    } catch (e) {
      /* a plain card */
    }
    parent.appendChild(c);
    return c;
  }

  function line(parent, text, className) {
    const p = document.createElement('div');
    p.className = className;
    p.textContent = text;
    parent.appendChild(p);
    return p;
  }

  const standIn = {
    shown: null,
    modal() {
      return standIn.shown !== null && standIn.shown.dataset.modal === '1';
    },
    close() {
      if (standIn.shown) standIn.shown.remove();
      standIn.shown = null;
    },
    // The rewarded ad: a countdown in real time, then the reward's callback.
    ad() {
      standIn.close();
      const l = layer('tt-ad');
      l.dataset.modal = '1';
      const c = card(l, 'panel_end', 'tt-ad-card');
      line(c, '广告（演示）', 'tt-title');
      line(c, '这是网页版的演示广告，不是真的广告。\n看完后会得到道具。', 'tt-body');
      const count = line(c, '', 'tt-count');
      standIn.shown = l;
      const started = performance.now();
      const tickAd = () => {
        if (standIn.shown !== l) return;
        const left = AD_SECONDS - (performance.now() - started) / 1000;
        if (left <= 0) {
          standIn.close();
          window.tomato.send('ADSS', 'AddProp_CallBack', '');
          return;
        }
        count.textContent = `${Math.ceil(left)} 秒后获得奖励`;
        requestAnimationFrame(tickAd);
      };
      tickAd();
    },
    prompt() {
      standIn.close();
      const l = layer('tt-prompt');
      l.dataset.modal = '1';
      const c = card(l, 'prompt_card', 'tt-prompt-card');
      line(c, '退出游戏？', 'tt-title tt-ink');
      const row = line(c, '', 'tt-row');
      const yes = card(row, 'button_start', 'tt-button tt-yes');
      yes.textContent = '是';
      const no = card(row, 'button_return', 'tt-button tt-no');
      no.textContent = '否';
      yes.addEventListener('click', () => {
        standIn.close();
        window.tomato.quit();
      });
      no.addEventListener('click', () => standIn.close());
      standIn.keys = (e) => {
        if (e.key === 'Enter') yes.click();
        else if (e.key === 'Escape') no.click();
      };
      standIn.shown = l;
    },
    notice(text) {
      standIn.close();
      const l = layer('tt-notice');
      l.dataset.modal = '0';
      line(card(l, 'notice_card', 'tt-notice-card'), text, 'tt-body tt-ink');
      standIn.shown = l;
      setTimeout(() => {
        if (standIn.shown === l) standIn.close();
      }, NOTICE_SECONDS * 1000);
    },
    ended() {
      const l = layer('tt-ended');
      line(card(l, 'notice_card', 'tt-notice-card'), '游戏已退出。刷新页面可以再玩。', 'tt-body tt-ink');
    },
    call(method, a, b, c) {
      if (method === 'ShowPropAD') standIn.ad();
      else if (method === 'GameExit') standIn.prompt();
      else if (method === 'ShowShopAD') standIn.notice('演示：商店广告（网页版不播放）');
      else if (method === 'ShowPassAD') standIn.notice('演示：过关广告（网页版不播放）');
      else if (/^Show.*EndAD$/.test(method)) standIn.notice('演示：结局广告（网页版不播放）');
      else if (method === 'MoreGame') standIn.notice('演示：这里会打开更多游戏页面');
      else if (method === 'Policy') standIn.notice('演示：这里会打开隐私政策页面');
      else if (method === 'SetEmail' || method === 'SetMoreGame' || method === 'SetPolicy') {
        const key = { SetEmail: 'email', SetMoreGame: 'moreGame', SetPolicy: 'policy' }[method];
        serviceValues().then((v) => window.tomato.send(a, b, v[key]));
      }
    },
  };
  window.addEventListener('keydown', (e) => {
    if (standIn.shown && standIn.shown.classList.contains('tt-prompt') && standIn.keys) standIn.keys(e);
  });
  window.tomatoHost = window.tomatoHost || standIn;
  window.tomatoStandIn = standIn;
})();
