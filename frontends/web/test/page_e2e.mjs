// The page around the picture, in the browser test: the key pad on a phone's
// screen, the text mirror and the live region for screen readers with
// axe-core's check, copy and paste, the manifest, and the page offline after
// one visit. Loaded by e2e.mjs, whose session it shares.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { browser, url, openPage, idle, perform, expectNativePicture, startPage,
         visitThenGoOffline } from './browser_session.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// A phone held upright: 390x844 CSS pixels, touch, a coarse pointer.
async function openPhone(options = {}) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    ...options,
  });
  const page = await context.newPage();
  return { context, page, errors: await startPage(page) };
}

// Each key tapped on the pad, by its KeyboardEvent.key name.
async function tap(page, keys) {
  for (const key of keys) await page.tap(`[data-key="${key}"]`);
  await idle(page);
}

const screenRows = (page) =>
  page.evaluate(() => [...document.querySelectorAll('#screen-text > *')].map((row) => row.textContent));
const announced = (page) => page.evaluate(() => document.getElementById('announcement').textContent);

// Waits until row `row` of the text mirror matches `pattern`: the program
// has drawn it.
async function untilRow(page, row, pattern) {
  await page.waitForFunction(([index, source]) => {
    const line = document.querySelectorAll('#screen-text > *')[index - 1]?.textContent ?? '';
    return new RegExp(source).test(line);
  }, [row, pattern.source]);
}

// The serious and critical findings of axe-core on the page as it stands.
async function seriousViolations(page) {
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

test('on a phone a whole calculation is tapped on the key pad, and nothing needs a scroll', async () => {
  const { context, page, errors } = await openPhone();
  // The pad shows by itself where the pointer is coarse; every key is a
  // 44x44 target on screen, and the page fits the screen.
  const layout = await page.evaluate(() => {
    const box = (element) => element.getBoundingClientRect().toJSON();
    return {
      coarse: matchMedia('(pointer: coarse)').matches,
      padShown: !document.getElementById('keypad').hidden,
      keys: [...document.querySelectorAll('[data-key]')].map((b) => ({ key: b.dataset.key, ...box(b) })),
      canvas: box(document.getElementById('picture')),
      // The planner follows below the screen: the screen's part is what fits.
      scroll: [document.documentElement.scrollWidth, document.querySelector('main').getBoundingClientRect().bottom],
      view: [innerWidth, innerHeight],
    };
  });
  assert.ok(layout.coarse && layout.padShown, JSON.stringify(layout));
  assert.deepEqual(layout.keys.map((k) => k.key).sort(),
                   ['+', '-', '.', '/', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'ArrowLeft',
                    'ArrowRight', 'Backspace', 'Delete', 'E', 'Enter', 'Escape'].sort());
  for (const k of layout.keys) {
    assert.ok(k.width >= 44 && k.height >= 44, `${k.key}: ${k.width}x${k.height}`);
    assert.ok(k.left >= 0 && k.right <= 390 && k.top >= 0 && k.bottom <= 844, `${k.key} off-screen`);
  }
  assert.equal(layout.scroll[0], layout.view[0]);
  assert.ok(layout.scroll[1] <= layout.view[1], JSON.stringify(layout));
  assert.ok(layout.canvas.width >= 390 - 16 && layout.canvas.right <= 390, JSON.stringify(layout.canvas));
  assert.ok(Math.abs(layout.canvas.width / layout.canvas.height - 1.6) < 0.01);

  // Annual, final amount: 100000 yen (one digit too many, taken back with
  // BS), 5 %, 10 years.
  await tap(page, ['1', '1', '1', '0', '0', '0', '0', '0', '0', 'Backspace', 'Enter', '5', 'Enter']);
  await tap(page, ['1', '0', 'Enter']);
  const typed = ['type:1', 'type:1', 'type:1000000', 'press:Backspace', 'press:Enter',
                 'type:5', 'press:Enter', 'type:10', 'press:Enter'];
  const reference = await expectNativePicture(page, typed, 'phone-result');
  const rows = await screenRows(page);
  assert.equal(rows.length, 25);
  assert.deepEqual(rows, reference.split('\n'));
  // 100000 x 1.05^10 = 162889.46 yen, on row 17.
  assert.match(rows[16], /^ {28} +162,889円になります$/);
  assert.match(await announced(page), /162,889円になります/);
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'ja');

  // No tap has asked for the phone's own keyboard: the field that holds the
  // keys wants none. The system-keyboard button asks for it.
  assert.deepEqual(await page.evaluate(() => [document.activeElement.id,
                                              document.activeElement.inputMode]), ['keys', 'none']);
  await page.tap('[data-action="system-keyboard"]');
  assert.deepEqual(await page.evaluate(() => [document.activeElement.id,
                                              document.activeElement.inputMode]), ['keys', 'text']);

  // ESC on the pad: the same screen afresh, as from the keyboard.
  await tap(page, ['Escape']);
  await expectNativePicture(page, [...typed, 'press:Escape'], 'phone-again');
  assert.deepEqual(errors, []);
  assert.deepEqual(await page.evaluate(() => window.policyViolations), []);
  await context.close();
});

test('every key of the pad does on a phone what the same key does from the keyboard', async () => {
  const { context, page, errors } = await openPhone();
  // Yearly, final amount; every character key of the pad into the
  // principal's entry, then the editing keys over it.
  await tap(page, ['1', '1', '7', '8', '9', '4', '5', '6', '2', '3', '0', '.', 'E', '-', '+']);
  const characters = ['type:1', 'type:1', 'type:7894562', 'type:30.E-+'];
  await expectNativePicture(page, characters, 'pad-characters');
  await tap(page, ['ArrowLeft', 'ArrowLeft', 'Delete', 'ArrowRight', 'Backspace']);
  const edited = [...characters, 'press:ArrowLeft', 'press:ArrowLeft', 'press:Delete',
                  'press:ArrowRight', 'press:Backspace'];
  await expectNativePicture(page, edited, 'pad-edited');
  // ESC erases the entry; then 1000 yen at 5E-1 % (a rate under 1 %, which
  // needs the minus) for 10 years.
  await tap(page, ['Escape', '1', '0', '0', '0', 'Enter', '5', 'E', '-', '1', 'Enter', '1', '0', 'Enter']);
  const calculated = [...edited, 'press:Escape', 'type:1000', 'press:Enter', 'type:5E-1', 'press:Enter',
                      'type:10', 'press:Enter'];
  await expectNativePicture(page, calculated, 'pad-result');
  // 1000 x 1.005^10 = 1051.14 yen.
  assert.match((await screenRows(page))[16], /^ +1,051円になります$/);
  // / hides the guide; BS after a result ends the program.
  await tap(page, ['/']);
  await expectNativePicture(page, [...calculated, 'type:/'], 'pad-guide-hidden');
  await page.tap('[data-key="Backspace"]');
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  // On the end notice the pad's RETURN starts a new run.
  await page.tap('[data-key="Enter"]');
  await page.waitForFunction(() => document.body.dataset.state === 'running');
  await idle(page);
  await expectNativePicture(page, [], 'pad-new-run');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the end notice says so in both languages and takes only its own keys', async () => {
  const { page } = await openPage();
  const end = async () => {
    await page.keyboard.press('Backspace');
    await page.waitForFunction(() => document.body.dataset.state === 'ended');
  };
  const notice = () => page.evaluate(() => ({
    text: document.getElementById('notice-text').textContent,
    english: document.querySelector('#notice-text [lang="en"]')?.textContent,
    button: document.getElementById('restart').textContent,
    shown: !document.getElementById('notice').hidden && !document.getElementById('restart').hidden,
  }));
  // Each way to start again, and between them the keys the notice does not
  // take: none of them reaches the new run, whose main menu would show it.
  const ways = [
    ['Enter', () => page.keyboard.press('Enter')],
    ['space', () => page.keyboard.press(' ')],
    ['the button', () => page.click('#restart')],
    ['the pad\'s RETURN', () => page.click('[data-key="Enter"]')],
  ];
  await page.click('[data-action="keypad"]');
  for (const [name, startAgain] of ways) {
    await end();
    assert.deepEqual(await notice(), {
      text: 'プログラムは終了しました。 The program has ended.', english: 'The program has ended.',
      button: 'もう一度始める Start again (Enter)', shown: true,
    }, name);
    // Below the picture, covering none of what the program left on it.
    const [picture, box] = await page.evaluate(() => ['picture', 'notice'].map((id) => {
      const rect = document.getElementById(id).getBoundingClientRect();
      return { top: rect.top, bottom: rect.bottom };
    }));
    assert.ok(box.top >= picture.bottom, `${name}: the notice at ${box.top}, the picture to ${picture.bottom}`);
    for (const key of ['1', 'x', 'Escape', 'Backspace', 'Delete', 'ArrowDown']) {
      await page.keyboard.press(key);
    }
    await page.click('[data-key="2"]');
    await page.click('[data-key="Escape"]');
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'ended', name);
    await startAgain();
    await page.waitForFunction(() => document.body.dataset.state === 'running');
    await idle(page);
    assert.equal(await page.evaluate(() => document.getElementById('notice').hidden), true, name);
    await expectNativePicture(page, [], `restarted-by-${ways.findIndex(([n]) => n === name)}`);
  }
  assert.equal(await page.evaluate(() => window.Module.page.bells), 0);
  await page.close();
});

test('the desktop page hides the pad until asked, and its keys work like the keyboard', async () => {
  const { page } = await openPage();
  assert.equal(await page.evaluate(() => document.getElementById('keypad').hidden), true);
  await page.click('[data-action="keypad"]');
  assert.equal(await page.evaluate(() => document.getElementById('keypad').hidden), false);
  await page.click('[data-key="1"]');
  await page.click('[data-key="Escape"]');  // refused in the period menu: the bell
  await idle(page);
  await expectNativePicture(page, ['type:1', 'press:Escape'], 'desktop-pad');
  assert.equal(await page.evaluate(() => window.Module.page.bells), 1);
  assert.equal(await announced(page), 'ビープ');
  // The keyboard still reaches the program after a click on the pad.
  await page.keyboard.type('4');
  await idle(page);
  assert.match((await screenRows(page))[3], /預貯金の年数を求める/);
  await page.click('[data-action="keypad"]');
  assert.equal(await page.evaluate(() => document.getElementById('keypad').hidden), true);
  await page.close();
});

test('axe-core finds nothing serious at the main menu and at a result; the live region speaks', async () => {
  const { context, page } = await openPhone();
  assert.deepEqual(await seriousViolations(page), []);
  // The screen's text is in the accessibility tree, not on the screen.
  const mirror = await page.evaluate(() => {
    const element = document.getElementById('screen-text');
    const box = element.getBoundingClientRect();
    return { lang: element.lang, width: box.width, height: box.height,
             hidden: element.closest('[aria-hidden="true"]') !== null };
  });
  assert.deepEqual(mirror, { lang: 'ja', width: 1, height: 1, hidden: false });
  const snapshot = await page.locator('#screen-text').ariaSnapshot();
  assert.match(snapshot, /預 貯 金 計 算/);
  assert.equal(await page.evaluate(() => document.getElementById('announcement').getAttribute('aria-live')),
               'polite');

  // A refused first character: the field is asked again, and said so.
  await tap(page, ['1', '4', '0', 'Enter']);
  assert.equal(await announced(page), 'もう一度: 元金はいくらですか........ 円');
  await tap(page, ['1', '0', '0', '0', 'Enter', '5', 'Enter', '2', '0', '0', '0', 'Enter']);
  assert.equal(await announced(page),
               '年利率 5 ％ で\n元金 1,000円 を\n2,000円にするには\n14 年かかります');
  assert.deepEqual(await seriousViolations(page), []);
  await context.close();
});

test('an error end and a break are said by the live region', async () => {
  const { page } = await openPage();
  await perform(page, ['type:1', 'type:1', 'type:1E30', 'press:Enter', 'type:1000', 'press:Enter',
                       'type:30', 'press:Enter']);
  assert.match(await announced(page),
               /^計算結果がオーバーフローしました\(ERR=6\) module=PELOR at address .* 何かキーを押してください$/);
  await page.keyboard.type('x');
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.state === 'running');
  await perform(page, ['type:1', 'type:1', 'type:12', 'press:Control+c']);
  assert.equal(await announced(page), '*Break* 何かキーを押してください');
  await page.close();
});

test('copy puts the screen\'s rows on the clipboard; paste types one entry', async () => {
  const context = await browser.newContext({ viewport: { width: 1300, height: 900 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === 'running');
  await perform(page, ['type:1', 'type:4']);

  // The clipboard's text through the paste button: its first line only.
  await page.evaluate(() => navigator.clipboard.writeText('1000\n5\n2000\n'));
  await page.click('[data-action="paste"]');
  // The button reads the clipboard asynchronously: wait for the rate field.
  await untilRow(page, 7, /年利率.*％$/);
  await idle(page);
  // The browser's own paste (its menu), into the field that takes the keys.
  await page.evaluate(() => navigator.clipboard.writeText('5\r\n'));
  const session = await context.newCDPSession(page);
  await session.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', commands: ['paste'] });
  await untilRow(page, 8, /目標金額.*円$/);
  await idle(page);
  const typed = ['type:1', 'type:4', 'type:1000', 'press:Enter', 'type:5', 'press:Enter'];
  const reference = await expectNativePicture(page, typed, 'pasted');
  assert.deepEqual(await screenRows(page), reference.split('\n'));

  await page.click('[data-action="copy"]');
  // The copy is written asynchronously; a confirmation shows when it is
  // done, in both languages, and the live region says it.
  await page.waitForSelector('#confirmation', { state: 'visible' });
  assert.equal(await page.textContent('#confirmation'), "画面の文字をコピーしました / Copied the screen's text");
  assert.equal(await page.textContent('#confirmation [lang="en"]'), "Copied the screen's text");
  assert.equal(await announced(page), "画面の文字をコピーしました / Copied the screen's text");
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(copied, reference);
  const rows = copied.split('\n');
  assert.equal(rows.length, 25);
  assert.equal(rows[5], ' '.repeat(19) + '元金はいくらですか........          1,000  円');
  assert.ok(rows.every((row) => !row.endsWith(' ')));
  await context.close();
});

test('the page can be installed: its manifest as the browser reads it, with the icons', async () => {
  const { page } = await openPage();
  const session = await page.context().newCDPSession(page);
  const { errors, data } = await session.send('Page.getAppManifest');
  assert.deepEqual(errors, []);
  const manifest = JSON.parse(data);
  assert.equal(manifest.name, '預貯金計算');
  assert.equal(manifest.display, 'standalone');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
  // Each icon is a PNG of the size it claims; the favicon too.
  const icons = [...manifest.icons.map((icon) => [icon.src, icon.sizes]),
                 [await page.evaluate(() => document.querySelector('link[rel="icon"]').href), '32x32']];
  assert.ok(manifest.icons.some((icon) => icon.sizes === '512x512'));
  for (const [src, sizes] of icons) {
    const size = await page.evaluate(async (source) => {
      const image = new Image();
      image.src = new URL(source, location.href).href;
      await image.decode();
      return `${image.naturalWidth}x${image.naturalHeight}`;
    }, src);
    assert.equal(size, sizes, src);
  }
  await page.close();
});

test('after one visit the page works offline: the menu draws and a key works', async () => {
  const { context, page } = await visitThenGoOffline({}, () => document.body.dataset.state === 'running');
  assert.equal(await page.evaluate(() => fetch('/not-kept').then(() => 'fetched', () => 'failed')), 'failed');

  await page.reload();
  await page.waitForFunction(() => document.body.dataset.state === 'running');
  await idle(page);
  await expectNativePicture(page, [], 'offline-menu');
  await perform(page, ['type:2']);
  await expectNativePicture(page, ['type:2'], 'offline-key');
  await context.close();
});
