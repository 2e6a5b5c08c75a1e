import { useTranslation } from "react-i18next";
import { cn } from "../../core/ui/cn";
import { Tooltip, TooltipContent, TooltipTrigger } from "../../core/ui/tooltip";
import type { ChatReactions } from "../api/chat-records";
import { ReactionBar } from "./ReactionBar";
import { reactorsLabel } from "./reactions";

export interface ReactionChipsProps {
  reactions: ChatReactions;
  currentUserId: number | undefined;
  onToggle: (emoji: string) => void;
}

/** One chip per emoji someone reacted with, then the picker; nothing at all without reactions. */
export function ReactionChips({ reactions, currentUserId, onToggle }: ReactionChipsProps) {
  const { t } = useTranslation();
  const chips = Object.entries(reactions).filter(([, users]) => users.length > 0);
  if (chips.length === 0) return null;
  return (
    <div data-slot="reaction-chips" className="mt-1 flex flex-wrap items-center gap-1">
      {chips.map(([emoji, users]) => {
        const mine = users.some((entry) => Number(entry.id) === currentUserId);
        return (
          <Tooltip key={emoji}>
            <TooltipTrigger asChild>
              <button
                type="button"
                aria-pressed={mine}
                aria-label={`${emoji}, ${users.length}`}
                onClick={() => onToggle(emoji)}
                className={cn("flex h-6 items-center gap-1 rounded-full border px-2 text-xs", mine ? "border-vorn-400 bg-vorn-50 text-vorn-700" : "bg-background hover:bg-accent")}
              >
                <span>{emoji}</span>
                <span className="font-medium">{users.length}</span>
              </button>
            </TooltipTrigger>
            <TooltipContent>
              <p>{reactorsLabel(users, currentUserId)}</p>
              <p>
                {t("chat_page.reactions.reacted_with", "reagiu com")} {emoji}
              </p>
            </TooltipContent>
          </Tooltip>
        );
      })}
      <ReactionBar triggerOnly align="start" onSelect={onToggle} />
    </div>
  );
}
