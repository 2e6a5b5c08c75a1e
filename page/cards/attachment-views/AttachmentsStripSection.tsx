// The attachment strip as a section of the overview tab.
import type { TaskTabProps } from "../task-context/task-tab-props";
import { CardAttachmentsStrip } from "./CardAttachmentsStrip";
import { numericCardId } from "./attachment-size";

export function AttachmentsStripSection({ card_id, card_uuid }: TaskTabProps) {
  return <CardAttachmentsStrip cardId={numericCardId(card_id)} cardUuid={card_uuid} />;
}
