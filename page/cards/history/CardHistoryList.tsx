// The history tab: the newest entries (or the oldest, by the panel's order)
// as sentences, growing on request.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Repeat } from "lucide-react";
import { UserAvatar } from "../../core/components";
import { appIconUrl, Button, Tooltip, TooltipContent, TooltipTrigger } from "../../core/ui";
import { useKeepAnchor } from "../activity/keep-anchor";
import { relativeTime, sortByCreation, stampTooltip } from "../activity/relative-time";
import { historyEntryLine } from "./history-text";
import { isListedEntry, type CardHistoryEntry } from "./history-record";
import { useCardHistory } from "./use-card-history";

const FIRST = 5;
const STEP = 10;
const LESS = 7;

export interface HistoryWindow {
  visible: CardHistoryEntry[];
  hidden: number;
  canLess: boolean;
}

/** Which entries show and how many are left out, before and after the full history is fetched. */
export function historyWindow(listed: CardHistoryEntry[], order: "asc" | "desc", shown: number, fetchedAll: boolean, totalCount: number): HistoryWindow {
  const visible = order === "asc" ? listed.slice(Math.max(0, listed.length - shown)) : listed.slice(0, shown);
  const known = fetchedAll ? listed.length : Math.max(listed.length, totalCount);
  return { visible, hidden: Math.max(0, known - visible.length), canLess: shown > LESS && visible.length > LESS };
}

function EntryAvatar({ entry }: { entry: CardHistoryEntry }) {
  const { t } = useTranslation();
  if (entry.type === "created_by_recurrence") {
    return <UserAvatar size="sm" color="#5a1880" icon={<Repeat className="size-3" />} user={{ name: t("history_event_created_by_recurrence") }} skipIdentityLookup />;
  }
  if (!entry.user) {
    return (
      <UserAvatar size="sm" color="#DCC7F5" icon={<img src={appIconUrl} alt="" className="size-4 opacity-70" />} user={{ name: t("history_event_by_system") }} skipIdentityLookup />
    );
  }
  return <UserAvatar size="sm" user={entry.user} />;
}

export function CardHistoryList({ cardUuid, order, totalCount }: { cardUuid: string; order: "asc" | "desc"; totalCount: number }) {
  const { t, i18n } = useTranslation();
  const [fetchAll, setFetchAll] = useState(false);
  const [shown, setShown] = useState(FIRST);
  const history = useCardHistory(cardUuid, { fetchAll });
  const { scrollerRef, mark } = useKeepAnchor();
  const listed = sortByCreation((history.data ?? []).filter(isListedEntry), order);
  const { visible, hidden, canLess } = historyWindow(listed, order, shown, fetchAll && history.isSuccess, totalCount);

  if (listed.length === 0 && !history.isFetching) {
    return <p className="py-6 text-center text-sm text-muted-foreground">{t("notifications.no_history_description_found")}</p>;
  }
  const buttons = (
    <div className="flex items-center gap-3 py-1">
      {hidden > 0 && (
        <Button
          variant="link"
          size="sm"
          className="h-auto px-0 text-xs"
          onClick={() => {
            if (order === "asc") mark();
            setFetchAll(true);
            setShown((n) => n + STEP);
          }}
        >
          {t("notifications.see_more_history")} {t("notifications.previous_history_count", { count: hidden })}
        </Button>
      )}
      {canLess && (
        <Button variant="link" size="sm" className="h-auto px-0 text-xs" onClick={() => setShown(LESS)}>
          {t("notifications.see_less")}
        </Button>
      )}
    </div>
  );
  return (
    <div ref={scrollerRef} data-slot="card-history" className="flex max-h-[340px] flex-col gap-1 overflow-y-auto pr-1">
      {order === "asc" && buttons}
      <ul className="flex flex-col gap-3">
        {visible.map((entry) => (
          <li key={String(entry.id)} data-slot="history-entry" className="flex gap-2">
            <EntryAvatar entry={entry} />
            <div className="min-w-0 flex-1">
              <p className="line-clamp-2 text-sm">
                {entry.user?.name && entry.type !== "created_by_recurrence" && <span className="mr-1 text-xs font-medium text-muted-foreground">{entry.user.name}</span>}
                {historyEntryLine(entry, t)}
              </p>
              <Tooltip>
                <TooltipTrigger asChild>
                  <span className="text-xs text-muted-foreground">{relativeTime(entry.created_at, i18n.language)}</span>
                </TooltipTrigger>
                <TooltipContent>{stampTooltip(entry.created_at, i18n.language)}</TooltipContent>
              </Tooltip>
            </div>
          </li>
        ))}
      </ul>
      {order === "desc" && buttons}
    </div>
  );
}
