import { useEffect, useRef, type Ref } from "react";
import { createPortal } from "react-dom";
import { PresenceDot } from "../../notifications";
import { i18n } from "../../core/translations";
import { cn } from "../../core/ui/cn";
import { BROADCAST_ID, type MentionCandidate, type Suggestion } from "./candidates";

/** Where the popup sits: its left edge and its distance from the bottom of the window. */
export interface PopupPlace {
  left: number;
  bottom: number;
  width: number;
}

interface MentionPopupProps {
  place: PopupPlace;
  suggestions: Suggestion[];
  selected: number;
  statusOf: (candidate: MentionCandidate) => string;
  onPick: (candidate: MentionCandidate) => void;
  ref?: Ref<HTMLDivElement>;
}

function CandidateAvatar({ candidate }: { candidate: MentionCandidate }) {
  if (candidate.id === BROADCAST_ID) {
    return <span className="bg-vorn flex size-7 items-center justify-center rounded-full text-sm font-semibold text-white">@</span>;
  }
  if (candidate.photo) return <img src={candidate.photo} alt="" className="size-7 rounded-full object-cover" />;
  return (
    <span
      className="bg-muted flex size-7 items-center justify-center rounded-full text-xs font-semibold text-white"
      style={candidate.icon.color ? { backgroundColor: candidate.icon.color } : undefined}
    >
      {candidate.icon.letter}
    </span>
  );
}

/** The "@" suggestions, above the caret and above every other layer. */
export function MentionPopup({ place, suggestions, selected, statusOf, onPick, ref }: MentionPopupProps) {
  const listRef = useRef<HTMLUListElement>(null);
  useEffect(() => {
    listRef.current?.querySelector<HTMLElement>('[aria-selected="true"]')?.scrollIntoView?.({ block: "nearest" });
  }, [selected]);

  return createPortal(
    <div
      ref={ref}
      data-slot="mention-popup"
      className="bg-popover text-popover-foreground fixed z-[1000] max-h-72 overflow-y-auto rounded-md border p-1 shadow-lg"
      style={{ left: place.left, bottom: place.bottom, minWidth: place.width }}
    >
      <ul ref={listRef} role="listbox" aria-label={i18n.t("chat_page.mention.suggestions", "Pessoas para mencionar")}>
        {suggestions.map(({ candidate, outside }, index) => (
          <li
            key={String(candidate.id)}
            role="option"
            aria-selected={index === selected}
            data-slot="mention-option"
            className={cn("flex cursor-pointer items-center gap-2 rounded px-2 py-1.5 text-sm", index === selected && "bg-accent")}
            // A press, not a click: the field keeps its focus and caret.
            onMouseDown={(event) => {
              event.preventDefault();
              onPick(candidate);
            }}
          >
            <span className="relative">
              <CandidateAvatar candidate={candidate} />
              {candidate.id === BROADCAST_ID ? null : <PresenceDot status={statusOf(candidate)} className="absolute -right-0.5 -bottom-0.5" size={8} />}
            </span>
            <span className="min-w-0 flex-1 truncate">
              <span className="font-medium">{candidate.name}</span>
              {candidate.origin_enterprise?.name ? <span className="text-muted-foreground"> · {candidate.origin_enterprise.name}</span> : null}
            </span>
            {outside ? (
              <span data-slot="mention-outside" className="text-muted-foreground shrink-0 text-xs">
                {i18n.t("chat_page.mention.not_in_channel", "Não está no canal")}
              </span>
            ) : null}
          </li>
        ))}
      </ul>
    </div>,
    document.body,
  );
}
