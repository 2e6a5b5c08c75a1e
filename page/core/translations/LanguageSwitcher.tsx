import { CheckIcon, GlobeIcon } from "lucide-react";
import { useTranslation } from "react-i18next";
import { cn } from "../ui/cn";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../ui/dropdown-menu";
import { setLocalLanguage } from "./language-choice";
import { interfaceLanguages, languageLabel, languageShort } from "./languages";

export interface LanguageSwitcherProps {
  variant?: "light" | "dark";
  className?: string;
  compact?: boolean;
}

/** The language pill of the pre-sign-in pages; the choice stays on this device. */
export function LanguageSwitcher({ variant = "light", className, compact = false }: LanguageSwitcherProps) {
  const { i18n } = useTranslation();
  const current = i18n.language;
  return (
    <DropdownMenu>
      <DropdownMenuTrigger
        className={cn(
          "inline-flex items-center gap-2 rounded-full px-3 py-1.5 text-sm font-medium outline-none focus-visible:ring-[3px] focus-visible:ring-ring/50",
          variant === "light" ? "border border-gray-300 text-gray-800" : "text-white/90",
          className,
        )}
      >
        <GlobeIcon className="size-4" />
        <span>{compact ? languageShort(current) : languageLabel(current)}</span>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">
        {interfaceLanguages.map((language) => (
          <DropdownMenuItem key={language.code} onSelect={() => setLocalLanguage(language.code)}>
            <span className="flex-1">{language.label}</span>
            {language.code === current && <CheckIcon className="size-4" />}
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
