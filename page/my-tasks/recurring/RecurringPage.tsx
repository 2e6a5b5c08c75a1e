// "Recorrentes": the person's own recurring tasks across the company, with
// pause and resume, the rule's edit, the tasks already created and removal.
import { useRef } from "react";
import { useTranslation } from "react-i18next";
import { useParams } from "react-router";
import { useEnterpriseContext } from "../../companies";
import { FilterSectionBar, type FilterSection } from "../../grid";
import { MainContentLayout, useScrollRestore } from "../../layout";
import { createRecurringTask, NewRecurringButton, RecurringTasksDialogs, RecurringTasksList } from "./RecurringTasksList";
import { useRecurringTasksList } from "./use-recurring-tasks-list";

export default function RecurringPage() {
  const { t } = useTranslation();
  const params = useParams();
  const { enterprise } = useEnterpriseContext();
  const base = `/c/${params.enterprise_id ?? enterprise?.uuid ?? ""}/my-tasks`;
  const list = useRecurringTasksList({ mineOnly: true });
  const content = useRef<HTMLDivElement>(null);
  useScrollRestore(params.enterprise_id ? `tasksrecurring:${params.enterprise_id}` : null, content);

  const section: FilterSection = {
    variant: "tabs",
    search: { committedValue: list.search, onChange: list.setSearch, onClear: () => list.setSearch("") },
    hasActiveFilters: false,
    onResetFilters: () => list.setSearch(""),
    trailingActions: <NewRecurringButton onCreate={createRecurringTask} />,
    filters: [],
  };
  const tabs = [
    { href: `${base}/list`, label: t("List", "Lista") },
    { href: `${base}/calendar`, label: t("Calendar", "Calendário") },
    { href: `${base}/recurring`, label: t("recurring_tab", "Recorrentes") },
  ];

  return (
    <MainContentLayout documentTitle={t("my_tasks_text", "Minhas tarefas")} headerTitle={t("my_tasks_text", "Minhas tarefas")} tabs={tabs} filterSection={<FilterSectionBar section={section} />} contentRef={content}>
      <div data-slot="recurring-list" className="mx-auto flex w-full max-w-3xl flex-col gap-2 p-4">
        <RecurringTasksList list={list} onCreate={createRecurringTask} />
      </div>
      <RecurringTasksDialogs list={list} />
    </MainContentLayout>
  );
}
