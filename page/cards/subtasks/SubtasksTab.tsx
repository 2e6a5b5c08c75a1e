// The subtasks tab as an entry of the task-details tab table.
import type { TaskTabProps } from "../task-context/task-tab-props";
import { InfinityTaskComponent } from "./InfinityTaskComponent";

export function SubtasksTab(props: TaskTabProps) {
  return (
    <InfinityTaskComponent
      card_id={props.card_id}
      parentDueDate={props.parentDueDate}
      listInputs={props.listInputs}
      default_environment={props.default_environment}
      isPrivate={props.isPrivate}
      enabled={props.enabled}
      onOpenTask={props.onOpenTask}
      canEditContent={props.canEditContent}
    />
  );
}
