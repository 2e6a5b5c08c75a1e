// The properties panel beside the main column of task details; its width
// follows the panel toggle, and on narrow screens it takes the whole width.
import { useIsMobile } from "../../core/sidebar";
import { cn } from "../../core/ui";
import { useTaskDetails } from "../task-context/task-details-context";
import { useOpenCard } from "../task-context/open-card";
import { cardStore } from "../page-cards";
import { EnvironmentScope } from "../../environments";
import type { CardDetails } from "../card-record";
import { cardEnvironmentIds } from "./card-environments";
import { CardBody } from "./CardBody";

export interface TaskDetailsPanelProps {
  /** The card shown, when the panel stands outside the details (a WhatsApp contact's); else the open card. */
  cardUuid?: string | null;
  isOpen?: boolean;
  isPanelOpen?: boolean;
  isReadOnly?: boolean;
  /** The scrolling form alone, without the animated frame. */
  bare?: boolean;
  hideHeader?: boolean;
  hideBorders?: boolean;
  hideName?: boolean;
  showSkeleton?: boolean;
}

/** The card the panel shows: the one it is given, else the open card of the details. */
function usePanelCard(cardUuid: string | null | undefined): { details: CardDetails | undefined; loading: boolean } {
  const open = useOpenCard();
  const given = cardUuid !== undefined;
  const query = cardStore.useCardDataV2(given ? cardUuid : null, { enabled: given && !!cardUuid && !cardUuid.startsWith("temp-") });
  if (!given) return open;
  const details = query.data && query.data.card.uuid === cardUuid ? query.data : undefined;
  return { details, loading: !details && query.isFetching };
}

export function TaskDetailsPanel(props: TaskDetailsPanelProps) {
  const details = useTaskDetails();
  const mobile = useIsMobile();
  const open = usePanelCard(props.cardUuid);
  const isPanelOpen = props.isPanelOpen ?? details.isPanelOpen;
  const readOnly = props.isReadOnly ?? details.isReadOnly;
  const body = (
    <CardBody
      details={open.details}
      readOnly={readOnly}
      hideHeader={props.hideHeader ?? false}
      hideBorders={props.hideBorders ?? false}
      hideName={props.hideName ?? false}
      showSkeleton={props.showSkeleton ?? (!open.details && open.loading)}
    />
  );
  // A card given from another screen (a company-wide inbox) is judged by its own environment, not the tab's.
  const form = (
    <div data-slot="task-details-panel-form" className="h-full overflow-y-auto p-4">
      {props.cardUuid !== undefined ? <EnvironmentScope environmentIds={cardEnvironmentIds(open.details)}>{body}</EnvironmentScope> : body}
    </div>
  );
  if (props.bare) return form;
  return (
    <aside
      data-slot="task-details-panel"
      data-open={isPanelOpen ? "true" : "false"}
      aria-hidden={!isPanelOpen}
      className={cn(
        "h-full shrink-0 overflow-hidden bg-muted/30 transition-[width,opacity] duration-200 ease-in-out",
        isPanelOpen ? "opacity-100" : "pointer-events-none opacity-0",
        !props.hideBorders && isPanelOpen && "border-l",
      )}
      style={{ width: isPanelOpen ? (mobile ? "100%" : "22rem") : 0 }}
    >
      {form}
    </aside>
  );
}
