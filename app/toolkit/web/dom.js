// The page's side of the browser's toolkit: it builds the window in the
// DOM, keeps its keyboard as the desktop's, and shows the message boxes.
// The C++ side calls it through EM_JS. Its event handlers never call the
// program: they queue a command's number, which the program's loop takes
// (nextCommand) while no command runs; a command asked for while one runs,
// its boxes open, is dropped, as a blocked window starts nothing.

var Ionvale = (function () {
  'use strict';

  var controls = [];   // the window's controls, as numbered for the program
  var menus = [];      // its submenus: {item, list}
  var tabOrder = [];   // the controls, in the order Tab visits them
  var queued = [];     // command numbers waiting for the loop
  var waiting = null;  // the loop, waiting for a command
  var running = false; // a command runs: the window is blocked
  var stage, form, titleBar, bar, client;
  var dialog = null, okButton = null;  // the box open now
  var focusBeforeMenu = null;

  // Pictures: the single-file page carries them inline.
  function pictureUrl(file) {
    var inline = typeof IonvaleInline !== 'undefined' ? IonvaleInline : {};
    return inline[file] || file;
  }

  function make(tag, parent, className) {
    var element = document.createElement(tag);
    if (className)
      element.className = className;
    if (parent)
      parent.appendChild(element);
    return element;
  }

  function place(element, left, top, width, height) {
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    element.style.width = width + 'px';
    element.style.height = height + 'px';
  }

  // ------------------------------------------------------------ commands

  function ask(command) {
    if (running)
      return;
    running = true;
    if (waiting) {
      var resume = waiting;
      waiting = null;
      resume(command);
    } else {
      queued.push(command);
    }
  }

  function nextCommand() {
    running = false;
    if (queued.length) {
      running = true;
      return Promise.resolve(queued.shift());
    }
    return new Promise(function (resolve) { waiting = resolve; });
  }

  // ------------------------------------------------------------ the window

  function start() {
    stage = make('div', document.body, 'stage');
    stage.id = 'stage';
    // The box keeps the keyboard: a click elsewhere leaves its OK button
    // with the focus.
    document.addEventListener('mousedown', function (event) {
      if (dialog && event.target !== okButton)
        event.preventDefault();
    }, true);
    document.addEventListener('keydown', onKey, true);
    // Whatever moves the focus while a box is open (WebKit's Shift+Tab
    // reaches no page's handler), it goes back to the box's OK button.
    document.addEventListener('focusin', function (event) {
      if (dialog && dialog.open && event.target !== okButton)
        okButton.focus({preventScroll: true});
    }, true);
    document.documentElement.lang = 'en';
  }

  function makeWindow(name, caption, icon, largeIcon) {
    form = make('div', stage, 'window');
    form.id = name;
    // An application, not a document: a screen reader hands it its keys.
    form.setAttribute('role', 'application');
    form.setAttribute('aria-label', caption);
    titleBar = make('div', form, 'title-bar');
    var iconImage = make('img', titleBar, 'icon');
    iconImage.src = pictureUrl(icon);
    iconImage.alt = '';
    make('span', titleBar, 'caption').textContent = caption;
    bar = make('ul', form, 'menu-bar');
    bar.setAttribute('role', 'menubar');
    bar.setAttribute('aria-label', caption);
    client = make('div', form, 'client');
    client.id = name + 'Client';
    document.title = caption;
    var link = document.querySelector('link[rel="icon"]') || make('link', document.head);
    link.rel = 'icon';
    link.href = pictureUrl(largeIcon || icon);
  }

  function addPictureBox(name, left, top, width, height, plain, sharp) {
    var box = make('div', client, 'picture-box');
    box.id = name;
    box.tabIndex = 0;
    place(box, left, top, width, height);
    var picture = make('img', box, 'picture');
    picture.alt = '';
    picture.src = pictureUrl(plain);
    if (sharp)
      picture.srcset = pictureUrl(plain) + ' 1x, ' + pictureUrl(sharp) + ' 2x';
    picture.draggable = false;
    controls.push(box);
    return controls.length - 1;
  }

  function addButton(parent, name, caption, left, top, width, height, command) {
    var button = make('button', controls[parent], 'ion');
    button.id = name;
    button.type = 'button';
    button.textContent = caption;
    place(button, left, top, width, height);
    button.addEventListener('click', function () { ask(command); });
    controls.push(button);
    return controls.length - 1;
  }

  function describe(control, role, name) {
    controls[control].setAttribute('role', role);
    controls[control].setAttribute('aria-label', name);
  }

  function setDescription(control, description) {
    controls[control].setAttribute('aria-description', description);
  }

  // The elements stand in the order Tab visits them, so that a screen
  // reader's own reading follows it too.
  function setTabOrder(order) {
    tabOrder = order.map(function (number) { return controls[number]; });
    tabOrder.forEach(function (control) {
      if (control.parentNode)
        control.parentNode.appendChild(control);
    });
  }

  // The window at its size; shown, with the focus on the first control,
  // once its captions are fitted and it is fitted to the screen, so that
  // the page is laid out once.
  function setClientSize(width, height) {
    client.style.width = width + 'px';
    client.style.height = height + 'px';
  }

  function show() {
    form.style.visibility = 'visible';
    if (tabOrder.length)
      tabOrder[0].focus({preventScroll: true});
  }

  // ------------------------------------------------------------ captions

  function buttonFontPixels() {
    var first = tabOrder.find(function (control) { return control.tagName === 'BUTTON'; });
    return first ? Math.round(parseFloat(getComputedStyle(first).fontSize)) : 13;
  }

  function captionsFit(pixels, margin, lineMargin) {
    var context = document.createElement('canvas').getContext('2d');
    var buttons = controls.filter(function (control) { return control.tagName === 'BUTTON'; });
    if (!buttons.length)
      return true;
    var style = getComputedStyle(buttons[0]);
    context.font = style.fontWeight + ' ' + pixels + 'px ' + style.fontFamily;
    var lineHeight = Math.ceil(pixels * 1.2);
    return buttons.every(function (button) {
      var width = parseFloat(button.style.width), height = parseFloat(button.style.height);
      return context.measureText(button.textContent).width <= width - 2 * margin &&
        lineHeight <= height - 2 * lineMargin;
    });
  }

  function setButtonFont(pixels) {
    controls.forEach(function (control) {
      if (control.tagName === 'BUTTON')
        control.style.fontSize = pixels + 'px';
    });
  }

  // ------------------------------------------------------------ fitting the screen

  function fitToScreen() {
    function fit() {
      stage.style.transform = '';
      var width = form.offsetWidth, height = form.offsetHeight;
      var scale = Math.min(1, window.innerWidth / width, window.innerHeight / height);
      stage.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
      stage.dataset.scale = String(scale);
    }
    fit();
    window.addEventListener('resize', fit);
  }

  // ------------------------------------------------------------ the menu bar

  function addMenuEntry(parent, name, caption) {
    var list = parent < 0 ? bar : menus[parent].list;
    var entry = make('li', list);
    entry.setAttribute('role', 'none');
    var item = make('span', entry, 'menu-item');
    item.id = name;
    item.setAttribute('role', 'menuitem');
    item.tabIndex = -1;
    item.textContent = caption;
    item.dataset.level = parent < 0 ? '0' : String(Number(menus[parent].item.dataset.level) + 1);
    return {entry: entry, item: item};
  }

  function addMenu(parent, name, caption) {
    var made = addMenuEntry(parent, name, caption);
    made.item.setAttribute('aria-haspopup', 'menu');
    made.item.setAttribute('aria-expanded', 'false');
    var list = make('ul', made.entry, 'menu');
    list.setAttribute('role', 'menu');
    list.setAttribute('aria-label', caption);
    list.hidden = true;
    // A click on the bar opens a menu or closes it again; a menu that the
    // pointer opened by coming over its item, another menu being open,
    // stays open when that item is then clicked.
    var openedByPointer = false;
    made.item.addEventListener('click', function (event) {
      event.stopPropagation();
      if (made.item.dataset.level === '0' && !list.hidden && !openedByPointer)
        closeMenus();
      else
        openMenu(made.item, false);
      openedByPointer = false;
    });
    made.item.addEventListener('mouseenter', function () {
      if (list.hidden && bar.querySelector('.menu:not([hidden])')) {
        openMenu(made.item, false);
        openedByPointer = true;
      }
    });
    made.item.addEventListener('mouseleave', function () { openedByPointer = false; });
    menus.push({item: made.item, list: list});
    return menus.length - 1;
  }

  function addMenuItem(parent, name, caption, command) {
    var made = addMenuEntry(parent, name, caption);
    made.item.addEventListener('click', function (event) {
      event.stopPropagation();
      choose(made.item, command);
    });
    made.item.addEventListener('mouseenter', function () {
      closeMenusBelow(made.item);
      if (made.item.dataset.level !== '0')
        made.item.focus({preventScroll: true});
    });
    made.item.dataset.command = String(command);
  }

  function menuOf(item) {
    return item.parentNode.querySelector(':scope > .menu');
  }

  function itemsOf(list) {
    return Array.from(list.querySelectorAll(':scope > li > .menu-item'));
  }

  function barItems() {
    return itemsOf(bar);
  }

  // Closes the menus that stand deeper than `item`'s own list.
  function closeMenusBelow(item) {
    var own = item.parentNode.parentNode;
    Array.from(bar.querySelectorAll('.menu')).forEach(function (list) {
      if (list !== own && !list.contains(own) && !list.hidden) {
        list.hidden = true;
        list.parentNode.querySelector('.menu-item').setAttribute('aria-expanded', 'false');
      }
    });
  }

  function openMenu(item, focusFirst) {
    closeMenusBelow(item);
    var list = menuOf(item);
    list.hidden = false;
    item.setAttribute('aria-expanded', 'true');
    enterBar();
    if (focusFirst)
      itemsOf(list)[0].focus({preventScroll: true});
    else
      item.focus({preventScroll: true});
  }

  function closeMenus() {
    Array.from(bar.querySelectorAll('.menu')).forEach(function (list) {
      list.hidden = true;
      list.parentNode.querySelector('.menu-item').setAttribute('aria-expanded', 'false');
    });
  }

  // The keyboard enters the bar (F10, or Alt+M where there is no F10),
  // and leaves it as it came.
  function enterBar() {
    if (!bar.contains(document.activeElement))
      focusBeforeMenu = document.activeElement;
  }

  function leaveBar() {
    closeMenus();
    var back = focusBeforeMenu && document.contains(focusBeforeMenu) ? focusBeforeMenu : tabOrder[0];
    focusBeforeMenu = null;
    if (back)
      back.focus({preventScroll: true});
  }

  function choose(item, command) {
    leaveBar();
    ask(command);
  }

  function step(items, from, by) {
    var at = items.indexOf(from);
    return items[(at + by + items.length) % items.length];
  }

  function onMenuKey(event, item) {
    var level = Number(item.dataset.level);
    var list = item.parentNode.parentNode;
    var items = itemsOf(list);
    var opens = item.getAttribute('aria-haspopup') === 'menu';
    var key = event.key;
    if (level === 0) {
      if (key === 'ArrowRight' || key === 'ArrowLeft') {
        var next = step(items, item, key === 'ArrowRight' ? 1 : -1);
        var wasOpen = opens && !menuOf(item).hidden;
        closeMenus();
        if (wasOpen && next.getAttribute('aria-haspopup') === 'menu')
          openMenu(next, true);
        else
          next.focus({preventScroll: true});
      } else if (key === 'ArrowDown' || key === 'Enter' || key === ' ') {
        if (opens)
          openMenu(item, true);
        else if (key !== 'ArrowDown')
          choose(item, Number(item.dataset.command));
      } else if (key === 'Escape' || key === 'F10') {
        leaveBar();
      } else {
        return false;
      }
      return true;
    }
    var barItem = barItems().find(function (top) { return top.parentNode.contains(item); });
    if (key === 'ArrowDown' || key === 'ArrowUp') {
      step(items, item, key === 'ArrowDown' ? 1 : -1).focus({preventScroll: true});
    } else if (key === 'ArrowRight') {
      if (opens) {
        openMenu(item, true);
      } else {
        closeMenus();
        openOrFocus(step(barItems(), barItem, 1));
      }
    } else if (key === 'ArrowLeft') {
      if (level > 1) {
        var owner = list.parentNode.querySelector('.menu-item');
        list.hidden = true;
        owner.setAttribute('aria-expanded', 'false');
        owner.focus({preventScroll: true});
      } else {
        closeMenus();
        openOrFocus(step(barItems(), barItem, -1));
      }
    } else if (key === 'Enter' || key === ' ') {
      if (opens)
        openMenu(item, true);
      else
        choose(item, Number(item.dataset.command));
    } else if (key === 'Escape') {
      var above = list.parentNode.querySelector('.menu-item');
      list.hidden = true;
      above.setAttribute('aria-expanded', 'false');
      above.focus({preventScroll: true});
    } else if (key === 'F10') {
      leaveBar();
    } else {
      return false;
    }
    return true;
  }

  function openOrFocus(item) {
    if (item.getAttribute('aria-haspopup') === 'menu')
      openMenu(item, true);
    else
      item.focus({preventScroll: true});
  }

  // ------------------------------------------------------------ keys

  function isMenuKey(event) {
    return (event.key === 'F10' && !event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey) ||
      (event.code === 'KeyM' && event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey);
  }

  function onKey(event) {
    if (dialog) {
      // The window is inert; the box keeps the keyboard. Tab stays on its
      // OK button rather than leaving for the browser's own controls, and
      // Return reaches the box wherever the focus has gone.
      if (event.key === 'Tab') {
        event.preventDefault();
        okButton.focus({preventScroll: true});
      } else if (event.key === 'Enter' && !dialog.contains(event.target)) {
        event.preventDefault();
        dialog.close();
      }
      return;
    }
    var target = document.activeElement;
    if (target && target.classList && target.classList.contains('menu-item')) {
      if (onMenuKey(event, target)) {
        event.preventDefault();
        event.stopPropagation();
      }
      return;
    }
    if (isMenuKey(event)) {
      event.preventDefault();
      enterBar();
      barItems()[0].focus({preventScroll: true});
      return;
    }
    // Tab runs through the tab order and wraps around; Shift+Tab backwards.
    if (event.key === 'Tab' && !event.altKey && !event.ctrlKey && !event.metaKey && tabOrder.length) {
      event.preventDefault();
      var at = tabOrder.indexOf(target);
      var next = at < 0 ? tabOrder[0] : step(tabOrder, target, event.shiftKey ? -1 : 1);
      next.focus({preventScroll: true});
    }
  }

  document.addEventListener('click', function (event) {
    if (bar && !bar.contains(event.target) && bar.querySelector('.menu:not([hidden])'))
      closeMenus();
  });

  // ------------------------------------------------------------ the box

  // A box: a modal dialog, titled, its text as given (every space kept and
  // shown), one OK button with the focus. Each box is a dialog of its own,
  // as each is a window of its own on the desktop, so that a screen reader
  // tells each one as it opens.
  function makeBox(title, text) {
    var box = make('dialog', document.body, 'message');
    box.id = 'message';
    // A message box is an alert to a screen reader, as the desktop's are,
    // which Orca says as it opens.
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-labelledby', 'message-title');
    box.setAttribute('aria-describedby', 'message-text');
    var boxBar = make('div', box, 'title-bar');
    var boxTitle = make('span', boxBar, 'caption');
    boxTitle.id = 'message-title';
    boxTitle.textContent = title;
    var boxText = make('p', box, 'text');
    boxText.id = 'message-text';
    boxText.textContent = text;
    var buttons = make('div', box, 'buttons');
    var ok = make('button', buttons);
    ok.id = 'message-ok';
    ok.type = 'button';
    ok.textContent = 'OK';
    ok.addEventListener('click', function () { box.close(); });
    // Return dismisses the box wherever its focus is; Escape does as the
    // dialog does by itself.
    box.addEventListener('keydown', function (event) {
      if (event.key === 'Enter') {
        event.preventDefault();
        box.close();
      }
    });
    return {box: box, ok: ok};
  }

  function showMessage(title, text) {
    return new Promise(function (resolve) {
      var made = makeBox(title, text);
      dialog = made.box;
      okButton = made.ok;
      dialog.addEventListener('close', function closed() {
        made.box.remove();
        dialog = okButton = null;
        resolve();
      });
      dialog.showModal();
      okButton.focus({preventScroll: true});
    });
  }

  return {
    start: start,
    makeWindow: makeWindow,
    addPictureBox: addPictureBox,
    addButton: addButton,
    describe: describe,
    setDescription: setDescription,
    setTabOrder: setTabOrder,
    setClientSize: setClientSize,
    show: show,
    buttonFontPixels: buttonFontPixels,
    captionsFit: captionsFit,
    setButtonFont: setButtonFont,
    fitToScreen: fitToScreen,
    addMenu: addMenu,
    addMenuItem: addMenuItem,
    nextCommand: nextCommand,
    showMessage: showMessage,
  };
})();
