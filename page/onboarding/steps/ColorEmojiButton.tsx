import { useState } from "react";
import { useTranslation } from "react-i18next";
import { avatarPalette, paletteAccent } from "../../core/components";
import { cn, Popover, PopoverContent, PopoverTrigger } from "../../core/ui";

// A short emoji set keeps the first environment quick to dress; the full picker lives in the chat.
const EMOJIS = ["🚀", "📌", "✅", "🔥", "💡", "📈", "🎯", "🛠️", "📦", "🧪", "🗂️", "⭐", "💬", "🎨", "📅", "🧭"];

export interface ColorEmojiButtonProps {
  name: string;
  color: string;
  emoji: string;
  size?: "md" | "lg";
  closeOnPick: boolean;
  onColor: (color: string) => void;
  onEmoji: (emoji: string) => void;
}

/** A round button with the emoji (or initial) on the colour; opens the swatches and emoji choices. */
export function ColorEmojiButton({ name, color, emoji, size = "md", closeOnPick, onColor, onEmoji }: ColorEmojiButtonProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const initial = name.trim().charAt(0).toUpperCase() || "#";
  const pick = (apply: () => void) => {
    apply();
    if (closeOnPick) setOpen(false);
  };
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <button
          type="button"
          aria-label={t("onboarding.environment.color_and_icon", "Cor e ícone")}
          style={{ backgroundColor: paletteAccent(color) }}
          className={cn("flex shrink-0 items-center justify-center rounded-full font-semibold text-white", size === "lg" ? "size-11 text-lg" : "size-8 text-sm")}
        >
          {emoji || initial}
        </button>
      </PopoverTrigger>
      <PopoverContent className="w-72" align="start">
        <p className="mb-2 text-xs font-medium text-gray-500">{t("onboarding.environment.color", "Cor")}</p>
        <div className="grid grid-cols-10 gap-1.5">
          {avatarPalette.map((entry) => (
            <button
              key={entry.name}
              type="button"
              aria-label={entry.name}
              aria-pressed={entry.name === color}
              onClick={() => pick(() => onColor(entry.name))}
              style={{ backgroundColor: entry.light.accent }}
              className={cn("size-5 rounded-full", entry.name === color && "ring-2 ring-gray-900 ring-offset-1")}
            />
          ))}
        </div>
        <div className="mt-3 mb-2 flex items-center justify-between">
          <p className="text-xs font-medium text-gray-500">{t("onboarding.environment.icon_optional", "Ícone (opcional)")}</p>
          {emoji && (
            <button type="button" onClick={() => pick(() => onEmoji(""))} className="text-xs font-medium text-red-600 hover:underline">
              {t("remove", "Remover")}
            </button>
          )}
        </div>
        <div className="grid grid-cols-8 gap-1">
          {EMOJIS.map((e) => (
            <button key={e} type="button" onClick={() => pick(() => onEmoji(e))} className={cn("rounded p-1 text-lg hover:bg-gray-100", e === emoji && "bg-gray-100")}>
              {e}
            </button>
          ))}
        </div>
      </PopoverContent>
    </Popover>
  );
}
