import { CheckIcon } from "lucide-react";
import { useEffect, useRef, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../ui/dropdown-menu";
import { setLocalLanguage } from "./language-choice";
import { interfaceLanguages } from "./languages";

/** The pill's look and content, as the switcher draws it before the menu is in. */
export interface LanguagePill {
  className: string;
  content: ReactNode;
}

export interface LanguageMenuProps {
  pill: LanguagePill;
  /** Opened at once: the visitor asked for it while the menu was loading. */
  open: boolean;
  /** The pill had the focus when it was replaced: the menu's trigger takes it. */
  focused: boolean;
}

/** The language pill with its menu. */
export function LanguageMenu({ pill, open, focused }: LanguageMenuProps) {
  const { i18n } = useTranslation();
  const trigger = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (focused && !open) trigger.current?.focus();
    // Only as the trigger replaces the pill.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return (
    <DropdownMenu defaultOpen={open}>
      <DropdownMenuTrigger ref={trigger} className={pill.className}>
        {pill.content}
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">
        {interfaceLanguages.map((language) => (
          <DropdownMenuItem key={language.code} onSelect={() => setLocalLanguage(language.code)}>
            <span className="flex-1">{language.label}</span>
            {language.code === i18n.language && <CheckIcon className="size-4" />}
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
