// The attachments tab as task details draws it, loaded when the tab opens.
import type { TaskTabProps } from "../task-context/task-tab-props";
import { AttachmentsTaskEditTask } from "./AttachmentsTaskEditTask";
import { numericCardId } from "./attachment-size";

export default function AttachmentsTab({ card_id, card_uuid, isPrivate, canEditContent }: TaskTabProps) {
  return <AttachmentsTaskEditTask card_id={numericCardId(card_id)} card_uuid={card_uuid} isPrivate={isPrivate} canEditContent={canEditContent} />;
}
