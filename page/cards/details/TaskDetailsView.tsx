// What every layout of the details shows for the open card: the toolbar, the
// banner of a deleted card, and side by side the main column (title, tab
// strip, the active tab) and the properties panel.
import { useSearchParams } from "react-router";
import { useIsMobile } from "../../core/sidebar";
import { cn } from "../../core/ui";
import { TaskDetailsPanel } from "../properties/TaskDetailsPanel";
import { DeletedCardBanner } from "./DeletedCardBanner";
import { TaskDetailsHeader } from "./TaskDetailsHeader";
import { useOpenCard, useTabProps } from "../task-context/open-card";
import { DEFAULT_TAB, useTaskDetails } from "../task-context/task-details-context";
import { TabContent } from "./task-tabs";
import { CardActivityPanel } from "../activity";

/** The content of the active tab of the open card. */
export function TaskDetailsTabContent() {
  const [params] = useSearchParams();
  const tab = params.get("tab") ?? DEFAULT_TAB;
  const open = useOpenCard();
  const props = useTabProps(open);
  return <TabContent tab={tab} cardUuid={open.cardUuid} props={props} loading={open.loading} refetchingPlaceholder={open.refetchingPlaceholder} />;
}

/** The comments and history of the open card, under its tabs. */
function OpenCardActivity() {
  const props = useTabProps(useOpenCard());
  return props ? <CardActivityPanel card={props.card} details={props.details} card_uuid={props.card_uuid} /> : null;
}

/** The open card in any layout. */
export function TaskDetailsView() {
  const { cardUuid, isPanelOpen } = useTaskDetails();
  const { card } = useOpenCard();
  const mobile = useIsMobile();
  return (
    <div data-slot="task-details" data-card-uuid={cardUuid ?? ""} data-card-id={card?.id ?? ""} className="flex h-full min-h-0 flex-col bg-background">
      <TaskDetailsHeader part="toolbar" />
      <DeletedCardBanner />
      <div className="flex min-h-0 flex-1">
        <div data-slot="task-details-main" className={cn("min-h-0 min-w-0 flex-1 overflow-y-auto", mobile && isPanelOpen && "hidden")}>
          <div className="sticky top-0 z-10 bg-background px-5 pt-4 pb-2">
            <TaskDetailsHeader part="body" />
          </div>
          <div className="px-5 pb-6">
            <TaskDetailsTabContent />
            <OpenCardActivity />
          </div>
        </div>
        <TaskDetailsPanel />
      </div>
    </div>
  );
}
