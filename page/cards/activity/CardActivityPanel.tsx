// The activity panel at the foot of task details: the card's comments and its
// change history in two tabs, both in the chosen order.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Check, ChevronDown } from "lucide-react";
import { useAuth } from "../../auth";
import { Button, cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui";
import { serverIdOf } from "../card-record";
import type { TaskTabProps } from "../task-context/task-tab-props";
import { useTaskDetails } from "../task-context/task-details-context";
import { useCardComments, useCommentsCatchUp } from "../comments";
import { useOptionalEnterpriseContext } from "../../companies";
import { CardHistoryList, useHistoryCatchUp } from "../history";
import { CardCommentThread } from "./CardCommentThread";
import { useCommentRight } from "./use-comment-right";

type Tab = "comments" | "history";
type Order = "asc" | "desc";

const ORDERS: { order: Order; key: string }[] = [
  { order: "asc", key: "oldest" },
  { order: "desc", key: "most_recent" },
];

export function CardActivityPanel({ card, details, card_uuid }: Pick<TaskTabProps, "card" | "details" | "card_uuid">) {
  const { t } = useTranslation();
  const { user } = useAuth();
  const { isOpen } = useTaskDetails();
  const [tab, setTab] = useState<Tab>("comments");
  const [order, setOrder] = useState<Order>("asc");
  const cardId = serverIdOf(card.id) ?? 0;
  const comments = useCardComments(cardId, { enabled: cardId > 0 && !!user && isOpen });
  const canComment = useCommentRight(card);
  const list = comments.data ?? [];
  const environmentId = serverIdOf(card.environment_id) ?? serverIdOf((details.environment as { id?: unknown } | null | undefined)?.id) ?? null;
  const companyId = useOptionalEnterpriseContext()?.enterprise?.id;
  useCommentsCatchUp(cardId, companyId, environmentId, cardId > 0 && !!user && isOpen);
  useHistoryCatchUp(card_uuid, companyId, environmentId, isOpen && tab === "history");

  const tabButton = (value: Tab, label: string, count?: number) => (
    <button
      type="button"
      role="tab"
      aria-selected={tab === value}
      onClick={() => setTab(value)}
      className={cn("flex items-center gap-1.5 border-b-2 px-1 pb-2 text-sm", tab === value ? "border-primary font-medium" : "border-transparent text-muted-foreground")}
    >
      {label}
      {count !== undefined && count > 0 && <span className="rounded-full bg-muted px-1.5 text-[11px] leading-4">{count}</span>}
    </button>
  );

  return (
    <section data-slot="card-activity" className="mt-6 flex flex-col rounded-lg border p-3">
      <div className="flex items-center gap-4 border-b" role="tablist">
        {tabButton("comments", t("comments_text"), typeof card.comments_count === "number" ? card.comments_count : list.length)}
        {tabButton("history", t("all_activities"))}
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <Button variant="ghost" size="sm" className="ml-auto mb-1 h-7 text-xs">
              {t(order === "asc" ? "oldest" : "most_recent")}
              <ChevronDown className="size-3.5" />
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end">
            {ORDERS.map((o) => (
              <DropdownMenuItem key={o.order} onSelect={() => setOrder(o.order)}>
                <Check className={cn("size-3.5", order !== o.order && "invisible")} />
                {t(o.key)}
              </DropdownMenuItem>
            ))}
          </DropdownMenuContent>
        </DropdownMenu>
      </div>
      <div className="min-h-0 flex-1 pt-3">
        {tab === "comments" ? (
          <CardCommentThread
            card_id={cardId}
            card_uuid={card_uuid}
            environmentId={environmentId}
            isLoading={comments.isLoading}
            comments={list}
            maxComments={3}
            sortOrder={order}
            canComment={canComment}
            total={typeof card.comments_count === "number" ? card.comments_count : list.length}
            hasMore={comments.hasNextPage}
            loadingMore={comments.isFetchingNextPage}
            onLoadMore={() => void comments.fetchNextPage({ cancelRefetch: false })}
          />
        ) : (
          <CardHistoryList cardUuid={card_uuid} order={order} totalCount={details.history?.total_count ?? 0} />
        )}
      </div>
    </section>
  );
}
