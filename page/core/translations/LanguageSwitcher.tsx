import { GlobeIcon } from "lucide-react";
import { useRef, useState, type ComponentType, type KeyboardEvent, type PointerEvent } from "react";
import { useTranslation } from "react-i18next";
import { withClasses } from "../ui/cn";
import { languageLabel, languageShort } from "./languages";
import type { LanguageMenuProps, LanguagePill } from "./LanguageMenu";

export interface LanguageSwitcherProps {
  variant?: "light" | "dark";
  className?: string;
  compact?: boolean;
}

// The menu (and the popup library under it) loads once the visitor reaches for
// the pill: most visits to the pre-sign-in pages never open it, and the pages
// then hold none of its code.
let menuLoad: Promise<ComponentType<LanguageMenuProps>> | undefined;
const loadMenu = () => (menuLoad ??= import("./LanguageMenu").then((module) => module.LanguageMenu));

/** The keys that open a menu from its trigger, as the menu's own trigger reads them. */
const OPENING_KEYS = new Set(["Enter", " ", "ArrowDown"]);

/** The language pill of the pre-sign-in pages; the choice stays on this device. */
export function LanguageSwitcher({ variant = "light", className, compact = false }: LanguageSwitcherProps) {
  const { i18n } = useTranslation();
  const [Menu, setMenu] = useState<ComponentType<LanguageMenuProps> | null>(null);
  // Asked for before the menu was in: it opens as it arrives.
  const [openAsked, setOpenAsked] = useState(false);
  const [focused, setFocused] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const current = i18n.language;
  const pill: LanguagePill = {
    className: withClasses(
      `inline-flex items-center gap-2 rounded-full px-3 py-1.5 text-sm font-medium outline-none focus-visible:ring-[3px] focus-visible:ring-ring/50 ${
        variant === "light" ? "border border-gray-300 text-gray-800" : "text-white/90"
      }`,
      className,
    ),
    content: (
      <>
        <GlobeIcon className="size-4" />
        <span>{compact ? languageShort(current) : languageLabel(current)}</span>
      </>
    ),
  };
  if (Menu) return <Menu pill={pill} open={openAsked} focused={focused} />;

  const want = (open: boolean) => {
    if (open) setOpenAsked(true);
    void loadMenu().then(
      (loaded) => {
        setFocused(document.activeElement === button.current);
        setMenu(() => loaded);
      },
      () => undefined,
    );
  };
  // Until the menu is in, the same pill, drawn as the menu's trigger draws it.
  return (
    <button
      ref={button}
      type="button"
      aria-haspopup="menu"
      aria-expanded={false}
      data-state="closed"
      data-slot="dropdown-menu-trigger"
      className={pill.className}
      onPointerEnter={() => want(false)}
      onFocus={() => want(false)}
      onPointerDown={(event: PointerEvent) => {
        if (event.button === 0 && !event.ctrlKey) want(true);
      }}
      onKeyDown={(event: KeyboardEvent) => {
        if (!OPENING_KEYS.has(event.key)) return;
        event.preventDefault();
        want(true);
      }}
    >
      {pill.content}
    </button>
  );
}
