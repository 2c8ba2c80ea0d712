// language.js — the page's language and its rules box's texts, apart from the game's form. The language
// is the one the address asks for (?lang=en), else the one chosen on an earlier visit (kept in
// localStorage; a browser that keeps nothing simply starts in the default), else the default's.
// Every text comes from the core (vardel_text, vardel_languages): none is written here, so a new
// language is a new catalogue and nothing else.

const KEY = "vardel.language";
const $ = (id) => document.getElementById(id);

function stored() {
  try {
    return localStorage.getItem(KEY);
  } catch {
    return null;
  }
}
function store(code) {
  try {
    localStorage.setItem(KEY, code);
  } catch {}  // no storage: the choice lasts as long as the address says it
}

// The codes the player asked for, the first that has texts to win: the address's, then the
// choice stored on an earlier visit.
export function languagesAsked() {
  return [new URLSearchParams(location.search).get("lang"), stored()].filter((code) => code);
}

// The page in the core's language, once the game has started: the form's captions, the lang
// attributes, the language switch and the rules box. core.text(name) is a text in that language,
// core.languages() the codes and own names of all, the page's first.
export function showLanguage(core) {
  const [current, ...all] = core.languages();
  const asked = new URLSearchParams(location.search).get("lang");
  if (asked !== null && all.some((l) => l.code === asked)) store(asked);
  const root = document.documentElement;
  if (current.code !== root.dataset.texts) {
    // Every element marked as the default's language, in which the page is written, is in this
    // one now (the switch's links keep their own).
    for (const element of [root, ...document.querySelectorAll(`[lang="${root.dataset.texts}"]`)])
      if (!element.closest("#LanguageSwitch")) element.lang = current.code;
    $("Label1").textContent = core.text("ThreadsCaption");
    ["UserFirstCaption", "UserSecondCaption", "TwoPeopleCaption"].forEach((name, m) => {
      $(`Radio${m + 1}Label`).lastChild.textContent = core.text(name);
    });
  }
  root.classList.remove("translating");

  const title = core.text("HowToPlayTitle");
  $("RulesButton").textContent = title;
  $("RulesTitle").textContent = title;
  $("RulesClose").textContent = core.text("Close");
  const rules = $("RulesText");
  rules.replaceChildren(...core.text("HowToPlay").split("\n\n").map((paragraph) => {
    const p = document.createElement("p");
    p.textContent = paragraph;
    return p;
  }));
  const choice = $("LanguageSwitch");
  choice.setAttribute("aria-label", core.text("LanguageChoice"));
  choice.replaceChildren(...all.map(({ code, name }) => {
    const link = document.createElement("a");
    const address = new URL(location.href);
    address.searchParams.set("lang", code);
    link.href = address.search + address.hash;
    link.hreflang = code;
    link.lang = code;
    link.textContent = name;
    if (code === current.code) link.setAttribute("aria-current", "true");
    link.addEventListener("click", () => store(code));
    return link;
  }));
  $("PageBar").hidden = false;
}
