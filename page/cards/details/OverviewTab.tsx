// The overview tab: the card's sections one under the other in one scrolling
// area. A feature that adds a section adds one entry to the table.
import type { ComponentType } from "react";
import { i18n } from "../../core/translations/translations";
import { hasRichText, RichTextEditor } from "../../editor";
import type { TaskTabProps } from "./task-tab-props";

const t = (key: string, fallback: string) => i18n.t(key, fallback);

/**
 * The card's description as stored, read only until its editor takes this
 * place. The current field first, then the older ones: plain text opens as
 * one paragraph.
 */
function StoredDescription({ card }: TaskTabProps) {
  const stored = [card.content, card.annotation, card.description].find((value) => hasRichText(value));
  return (
    <section data-slot="task-details-description" aria-label={t("information_text", "Descrição")}>
      {typeof stored === "string" ? (
        <RichTextEditor key={stored} value={stored} readOnly variant="none" aria-label={t("information_text", "Descrição")} />
      ) : (
        <p className="text-sm text-muted-foreground">{t("no_description", "Sem descrição.")}</p>
      )}
    </section>
  );
}

export interface OverviewSection {
  key: string;
  Content: ComponentType<TaskTabProps>;
}

export const OVERVIEW_SECTIONS: readonly OverviewSection[] = [{ key: "description", Content: StoredDescription }];

export function OverviewTab(props: TaskTabProps) {
  return (
    <div data-slot="task-overview" className="flex flex-col gap-6">
      {OVERVIEW_SECTIONS.map(({ key, Content }) => (
        <Content key={key} {...props} />
      ))}
    </div>
  );
}
