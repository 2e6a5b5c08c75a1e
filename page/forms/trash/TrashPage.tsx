import { RotateCcw, Search, Trash2 } from "lucide-react";
import { motion } from "motion/react";
import { useCallback, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useTaskDetails } from "../../cards";
import { useEnterpriseContext, useEnterpriseRole } from "../../companies";
import { WorkspaceTabs } from "../../core/components";
import { Button, Input, Spinner } from "../../core/ui";
import { SortMenu, type SortOption } from "../../grid";
import { PageShell } from "../../layout";
import { useTrashCounts } from "../../trash";
import type { TrashItem, TrashListType } from "../../trash";
import { TrashFilterPopover } from "./TrashFilterPopover";
import { TrashList, type TrashToolbarState } from "./TrashList";
import { DEFAULT_ORDER, DEFAULT_SORT, filtersChanged, TRASH_TABS, useTrashAddress } from "./trash-tabs";

const IDLE: TrashToolbarState = {
  selectedCount: 0,
  actionLocked: true,
  restorePending: false,
  deletePending: false,
  onRestoreSelected: () => {},
  onDeleteSelected: () => {},
};

/** The company's trash: four tabs of deleted things to find, restore or delete for good. */
export default function TrashPage() {
  const { t } = useTranslation();
  const sortOptions: SortOption[] = [
    { key: "recent_dates", label: t("recent_dates", "Datas recentes"), order: "desc", sortBy: "deleted_at" },
    { key: "older_dates", label: t("older_dates", "Datas antigas"), order: "asc", sortBy: "deleted_at" },
  ];
  const { enterprise } = useEnterpriseContext();
  const role = useEnterpriseRole(enterprise ? String(enterprise.id) : undefined);
  const details = useTaskDetails();
  const { tab: tabType, filters, setFilters, setTab } = useTrashAddress();
  const tab = TRASH_TABS.find((entry) => entry.type === tabType) ?? TRASH_TABS[0]!;
  const counts = useTrashCounts();
  const [reported, setReported] = useState<Partial<Record<TrashListType, number>>>({});
  const [openedSearch, setOpenedSearch] = useState<Partial<Record<TrashListType, boolean>>>({});
  const [toolbar, setToolbar] = useState<TrashToolbarState>(IDLE);
  const searchInput = useRef<HTMLInputElement>(null);

  const responsibleShown = tab.type === "cards" && !role.isLoading && (role.isOwner || role.isManager);
  const onCount = useCallback((count: number) => setReported((now) => (now[tabType] === count ? now : { ...now, [tabType]: count })), [tabType]);
  // the toolbar redraws only when something it shows changed
  const onToolbar = useCallback(
    (next: TrashToolbarState) =>
      setToolbar((now) =>
        now.selectedCount === next.selectedCount && now.actionLocked === next.actionLocked && now.restorePending === next.restorePending && now.deletePending === next.deletePending
          ? Object.assign(now, { onRestoreSelected: next.onRestoreSelected, onDeleteSelected: next.onDeleteSelected })
          : next,
      ),
    [],
  );
  const onOpenCard = useCallback((item: TrashItem) => item.uuid && details.openTask(item.uuid, item.title, undefined, true), [details]);

  const chooseTab = (key: string) => {
    setToolbar(IDLE);
    setTab(key as TrashListType);
  };
  const searchOpen = openedSearch[tab.type] === true || filters.search !== "";
  const closeSearch = () => {
    setFilters({ search: "" });
    setOpenedSearch((now) => ({ ...now, [tab.type]: false }));
  };
  const reset = () => {
    closeSearch();
    setFilters({ from: "", to: "", order: DEFAULT_ORDER, sortBy: DEFAULT_SORT, ...(responsibleShown ? { responsible: "" } : {}) });
  };

  const badge = (type: TrashListType) => {
    const value = reported[type] ?? counts.data?.[type];
    return value === undefined ? undefined : String(value);
  };
  const ticked = toolbar.selectedCount;

  return (
    <PageShell
      documentTitle={`${t("trash_text", "Lixeira")} | Vorn`}
      headerTitle={
        <span className="flex items-center gap-2">
          <span className="flex size-8 items-center justify-center rounded-full bg-red-50 text-red-600 dark:bg-(--d3)">
            <Trash2 className="size-4" />
          </span>
          <h1 className="text-lg font-semibold">{t("trash_text", "Lixeira")}</h1>
        </span>
      }
    >
      <div data-slot="trash-page" className="flex min-h-0 flex-1 flex-col gap-3 px-4 pb-4">
        <div className="flex flex-wrap items-center gap-2" data-slot="trash-toolbar">
          {ticked > 0 ? (
            <div className="flex items-center gap-2" data-slot="trash-selection-bar">
              <span className="text-sm font-medium">
                {ticked} {ticked === 1 ? t("item_selected", "item selecionado") : t("items_selected", "itens selecionados")}
              </span>
              <Button size="sm" variant="destructive" disabled={toolbar.actionLocked || ticked === 0} onClick={toolbar.onDeleteSelected}>
                {toolbar.deletePending ? <Spinner /> : <Trash2 className="size-4" />}
                {t("trash_delete_selected", "Excluir selecionados")}
              </Button>
              <Button size="sm" variant="outline" disabled={toolbar.actionLocked || ticked === 0} onClick={toolbar.onRestoreSelected}>
                {toolbar.restorePending ? <Spinner /> : <RotateCcw className="size-4" />}
                {t("trash_restore_selected", "Restaurar selecionados")}
              </Button>
            </div>
          ) : (
            <WorkspaceTabs
              ariaLabel={t("trash_text", "Lixeira")}
              activeKey={tab.type}
              onSelect={chooseTab}
              items={TRASH_TABS.map((entry) => ({ key: entry.type, label: t(entry.labelKey, entry.label), badge: badge(entry.type) }))}
            />
          )}
          <div className="ml-auto flex items-center gap-2">
            {filtersChanged(filters, responsibleShown) && (
              <Button size="sm" variant="ghost" onClick={reset}>
                {t("reset_filters", "Redefinir")}
              </Button>
            )}
            {searchOpen ? (
              <motion.div initial={{ width: 0 }} animate={{ width: 200 }} transition={{ duration: 0.2 }} className="relative max-sm:w-full!">
                <button type="button" aria-label={t("search_it", "Pesquise...")} onClick={closeSearch} className="absolute top-1/2 left-2 -translate-y-1/2 text-gray-400">
                  <Search className="size-4" />
                </button>
                <Input
                  ref={searchInput}
                  autoFocus
                  value={filters.search}
                  placeholder={t("search_it", "Pesquise...")}
                  onChange={(event) => setFilters({ search: event.target.value })}
                  className="h-8 rounded-full pl-8"
                />
              </motion.div>
            ) : (
              <motion.button
                type="button"
                aria-label={t("search_it", "Pesquise...")}
                initial={{ scale: 0.8 }}
                animate={{ scale: 1 }}
                transition={{ duration: 0.15 }}
                onClick={() => setOpenedSearch((now) => ({ ...now, [tab.type]: true }))}
                className="flex size-8 items-center justify-center rounded-full border border-gray-200 hover:bg-gray-50 dark:border-(--d3)"
              >
                <Search className="size-4" />
              </motion.button>
            )}
            <SortMenu
              order={filters.order}
              sortBy={filters.sortBy}
              setOrder={(order) => setFilters({ order })}
              setSortBy={(sortBy) => setFilters({ sortBy })}
              options={sortOptions}
              defaultSelection={sortOptions[0]}
            />
            <TrashFilterPopover filters={filters} setFilters={setFilters} responsibleCompanyId={responsibleShown ? enterprise?.id : undefined} />
          </div>
        </div>
        {enterprise && (
          <TrashList
            key={tab.type}
            tab={tab}
            filters={responsibleShown ? filters : { ...filters, responsible: "" }}
            companyUuid={enterprise.uuid}
            activeCardUuid={details.isOpen ? details.cardUuid : null}
            onOpenCard={onOpenCard}
            onCount={onCount}
            onToolbar={onToolbar}
          />
        )}
      </div>
    </PageShell>
  );
}
