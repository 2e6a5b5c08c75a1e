import { getLocalItem } from "../api/storage";
import { THEME_STORAGE_KEY } from "./theme-choice";

/** The theme classes the provider puts on the root element. */
const THEME_CLASSES = ["light", "dark"] as const;
type ThemeClass = (typeof THEME_CLASSES)[number];

// Every element and pseudo-element without transitions: a theme change shows its new colours at once.
const NO_TRANSITIONS = "*,*::before,*::after{transition:none!important}";

const themeClassOf = (root: Element): ThemeClass | null => THEME_CLASSES.find((name) => root.classList.contains(name)) ?? null;

/** The class of the stored choice ("light" when none), "system" read from the browser: what the provider applies first. */
function storedThemeClass(): ThemeClass {
  const choice = getLocalItem(THEME_STORAGE_KEY);
  if (choice === "system") return window.matchMedia?.("(prefers-color-scheme: dark)").matches ? "dark" : "light";
  return choice === "dark" ? "dark" : "light";
}

/**
 * Puts the stored theme's class on the root element, then, while it watches, pauses every transition for the
 * style change each later change of that class brings. The provider's own pause inserts its style sheet on
 * every application, its first included, which made the whole page style itself twice more just after its first
 * paint; set here before that paint, its first application changes nothing. Returns the end of the watch.
 */
export function applyThemeClass(root: HTMLElement = document.documentElement): () => void {
  const stored = storedThemeClass();
  if (themeClassOf(root) !== stored) {
    root.classList.remove(...THEME_CLASSES);
    root.classList.add(stored);
  }
  let applied = stored;
  const observer = new MutationObserver(() => {
    const now = themeClassOf(root);
    if (now === null || now === applied) return;
    applied = now;
    const style = document.createElement("style");
    style.textContent = NO_TRANSITIONS;
    document.head.appendChild(style);
    // the new colours are styled with the pause in place (read to make the browser style them now), then it goes
    void getComputedStyle(document.body).transitionProperty;
    setTimeout(() => style.remove(), 1);
  });
  observer.observe(root, { attributes: true, attributeFilter: ["class"] });
  return () => observer.disconnect();
}
