// The checklist tab as an entry of the task-details tab table.
import type { TaskTabProps } from "../task-context/task-tab-props";
import { CheckListComponentScoped } from "./CheckListComponentScoped";

export function ChecklistsTab(props: TaskTabProps) {
  return <CheckListComponentScoped card_id={props.card_id} isPrivate={props.isPrivate} canEditContent={props.canEditContent} homeEnvironmentId={props.default_environment || null} />;
}
