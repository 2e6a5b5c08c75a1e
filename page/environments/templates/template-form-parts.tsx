import { useTranslation } from "react-i18next";
import { ChevronDown } from "lucide-react";
import { Button, DropdownMenu, DropdownMenuCheckboxItem, DropdownMenuContent, DropdownMenuTrigger, Input } from "../../core/ui";
import { EnvironmentIconPicker, type IconChoice } from "../operations/EnvironmentIcon";
import { useTemplateCategories } from "./template-api";

/** The trigger's text: the placeholder, the one translated name, or "{{count}} categorias". */
export function useCategoryLabel(chosen: string[], placeholder: string): string {
  const { t } = useTranslation();
  if (chosen.length === 0) return placeholder;
  if (chosen.length === 1) return t(`cat_${chosen[0]}`, chosen[0]!);
  return t("categories_count", "{{count}} categorias", { count: chosen.length });
}

/** A multi-choice of the catalogue's category names. */
export function CategoryPicker({ value, onChange, placeholder, label }: { value: string[]; onChange: (next: string[]) => void; placeholder: string; label?: string }) {
  const { t } = useTranslation();
  const categories = useTemplateCategories();
  const text = useCategoryLabel(value, placeholder);
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button type="button" variant="outline" className="w-full justify-between font-normal" aria-label={label}>
          <span className="truncate">{text}</span>
          <ChevronDown className="size-4 opacity-60" aria-hidden="true" />
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" className="max-h-72 w-64">
        {(categories.data ?? []).map((category) => (
          <DropdownMenuCheckboxItem
            key={category.name}
            checked={value.includes(category.name)}
            onSelect={(event) => event.preventDefault()}
            onCheckedChange={(on) => onChange(on ? [...value, category.name] : value.filter((name) => name !== category.name))}
          >
            {t(`cat_${category.name}`, category.name)}
          </DropdownMenuCheckboxItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

export interface IconNameFieldProps {
  inputId: string;
  name: string;
  onName: (name: string) => void;
  placeholder?: string;
  emoji: string;
  onEmoji: (emoji: string) => void;
  color: string;
  onColor: (color: string) => void;
}

/**
 * The template's name beside its round colour-or-emoji button (the emoji on a
 * muted background, or filled with the colour); choosing an emoji keeps the
 * colour for when the emoji is taken off again.
 */
export function IconNameField({ inputId, name, onName, placeholder, emoji, onEmoji, color, onColor }: IconNameFieldProps) {
  const { t } = useTranslation();
  const pick = (choice: IconChoice) => {
    onEmoji(choice.photo);
    if (!choice.photo && choice.color) onColor(choice.color);
  };
  return (
    <div className="flex gap-2">
      <EnvironmentIconPicker value={{ photo: emoji, color }} onPick={pick} label={t("icon_text", "Ícone")}>
        {emoji ? (
          <span className="flex size-7 items-center justify-center rounded-full bg-muted text-base">{emoji}</span>
        ) : (
          <span className="size-7 rounded-full" style={{ backgroundColor: color }} />
        )}
      </EnvironmentIconPicker>
      <Input id={inputId} value={name} maxLength={255} placeholder={placeholder} onChange={(event) => onName(event.target.value)} />
    </div>
  );
}
