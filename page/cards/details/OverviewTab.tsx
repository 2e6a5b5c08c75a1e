// The overview tab: the card's sections one under the other in one scrolling
// area. A feature that adds a section adds one entry to the table.
import type { ComponentType } from "react";
import { AttachmentsStripSection } from "../attachment-views/AttachmentsStripSection";
import { CardDescriptionSection } from "../description/CardDescriptionSection";
import type { TaskTabProps } from "../task-context/task-tab-props";

export interface OverviewSection {
  key: string;
  Content: ComponentType<TaskTabProps>;
}

export const OVERVIEW_SECTIONS: readonly OverviewSection[] = [
  { key: "description", Content: CardDescriptionSection },
  { key: "attachments", Content: AttachmentsStripSection },
];

export function OverviewTab(props: TaskTabProps) {
  return (
    <div data-slot="task-overview" className="flex flex-col gap-6">
      {OVERVIEW_SECTIONS.map(({ key, Content }) => (
        <Content key={key} {...props} />
      ))}
    </div>
  );
}
