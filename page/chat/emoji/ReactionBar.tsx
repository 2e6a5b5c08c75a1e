import { SmilePlus } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "../../core/ui/cn";
import { Popover, PopoverContent, PopoverTrigger } from "../../core/ui/popover";
import { EmojiPicker } from "./EmojiPicker";
import { REACTION_EXCLUDED_IDS } from "./emoji-catalogue";
import { QUICK_REACTIONS } from "./reactions";

export interface ReactionBarProps {
  onSelect: (emoji: string) => void;
  align?: "start" | "center" | "end";
  /** Only the picker button. */
  triggerOnly?: boolean;
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
}

const BUTTON = "flex size-7 items-center justify-center rounded-md text-base leading-none hover:bg-accent";

/** The quick reactions and the picker of the other emoji. */
export function ReactionBar({ onSelect, align = "end", triggerOnly = false, open, onOpenChange }: ReactionBarProps) {
  const { t } = useTranslation();
  const [ownOpen, setOwnOpen] = useState(false);
  const shown = open ?? ownOpen;
  const setShown = (next: boolean) => {
    setOwnOpen(next);
    onOpenChange?.(next);
  };
  return (
    <div data-slot="reaction-bar" className="flex items-center gap-0.5">
      {!triggerOnly &&
        QUICK_REACTIONS.map((emoji) => (
          <button key={emoji} type="button" className={BUTTON} aria-label={`${t("chat_page.reactions.react_with", "Reagir com")} ${emoji}`} onClick={() => onSelect(emoji)}>
            {emoji}
          </button>
        ))}
      <Popover open={shown} onOpenChange={setShown}>
        <PopoverTrigger asChild>
          <button type="button" className={cn(BUTTON, "text-muted-foreground")} aria-label={t("chat_page.reactions.more", "Outros emojis")} title={t("chat_page.reactions.more", "Outros emojis")}>
            <SmilePlus className="size-4" aria-hidden="true" />
          </button>
        </PopoverTrigger>
        <PopoverContent side="top" align={align} className="w-auto p-0" onOpenAutoFocus={(event) => event.preventDefault()}>
          <EmojiPicker
            exceptIds={REACTION_EXCLUDED_IDS}
            onPick={(emoji) => {
              onSelect(emoji);
              setShown(false);
            }}
          />
        </PopoverContent>
      </Popover>
    </div>
  );
}
