// The one entry point of an environment's card view: its own filters united
// with the environment's main filter, the panel for the filter bar, and the
// offer to save the user's filters for everyone.
import { useMemo, useState } from "react";
import { useAsRef } from "../../core/hooks";
import { toast } from "../../core/ui";
import { emptyFilters, filterSignature, isEmptyFilters, mergeWithMainFilter, unionFilters, type CardFilters, type UserFilters, type ViewKey } from "./card-filters";
import { describeMainFilter, type ChipGroupKey, type FilterChipGroup, type FilterLookups } from "./describe-main-filter";
import { filterErrorMessage } from "./filter-errors";
import type { FilterAuthor } from "./filter-sets";
import { useEnvironmentDefaultFilter, useSaveDefaultFilter, type EnvironmentDefaultFilter } from "./use-default-filter";
import { useSessionFiltersSync } from "./use-session-filters-sync";

export interface MainFilterPanel {
  main: {
    filter: CardFilters;
    items: FilterChipGroup[];
    updatedBy: FilterAuthor | null;
    updatedAt: string | null;
    isPaused: boolean;
    toggle: () => void;
    removeValue?: (group: ChipGroupKey, value: string) => void;
  };
}

export interface SaveAsEnvDefault {
  onSave: () => void;
  isSaving: boolean;
}

export interface FilterIntegrationOptions {
  environmentId: number | null | undefined;
  view: ViewKey;
  canManage: boolean;
  sessionFilters: CardFilters;
  baseCardFilters: UserFilters;
  onRestoreSession: (filters: CardFilters) => void;
  onClearSession: () => void;
  lookups: FilterLookups;
  /** Keep the view's own filters on the service and restore them (default true). */
  syncSession?: boolean;
  removeErrorMessage?: string;
  saveErrorMessage?: string;
  saveSuccessMessage?: string;
}

export interface FilterIntegration {
  envDefaultFilter: EnvironmentDefaultFilter;
  apiFilters: CardFilters;
  panel?: MainFilterPanel;
  saveAsEnvDefault?: SaveAsEnvDefault;
}

const RANGE_FIELDS: Partial<Record<ChipGroupKey, [keyof CardFilters, keyof CardFilters]>> = {
  due_date: ["duedate_from", "duedate_to"],
  created_at: ["created_from", "created_to"],
  conclusion: ["conclusion_from", "conclusion_to"],
};

/** The main filter without one chip: a list value, or a whole range. */
export function withoutValue(filter: CardFilters, group: ChipGroupKey, value: string): CardFilters {
  const range = RANGE_FIELDS[group];
  if (range) return { ...filter, [range[0]]: null, [range[1]]: null };
  const field = group as "responsible" | "priority" | "status" | "tags" | "created_by";
  return { ...filter, [field]: filter[field].filter((entry) => entry !== value) };
}

export function useEnvironmentFilterIntegration(options: FilterIntegrationOptions): FilterIntegration {
  const {
    environmentId,
    view,
    canManage,
    sessionFilters,
    baseCardFilters,
    lookups,
    removeErrorMessage = "Erro ao remover valor do filtro",
    saveErrorMessage = "Erro ao salvar filtros para todos",
    saveSuccessMessage = "Filtros adicionados ao ambiente",
  } = options;
  const envDefaultFilter = useEnvironmentDefaultFilter(environmentId, view);
  const save = useSaveDefaultFilter(environmentId, view);
  useSessionFiltersSync({ environmentId, view, currentFilters: sessionFilters, onRestore: options.onRestoreSession, enabled: options.syncSession ?? true });

  const { mainFilter, effectiveFilter } = envDefaultFilter;
  const baseSignature = filterSignature(mergeWithMainFilter(baseCardFilters, null));
  const effectiveSignature = filterSignature(effectiveFilter);
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the signatures stand for the records
  const apiFilters = useMemo(() => mergeWithMainFilter(baseCardFilters, effectiveFilter), [baseSignature, effectiveSignature]);

  const mainSignature = filterSignature(mainFilter);
  // The remembered main signature follows every change of the main filter; saving sets it ahead of the answer.
  const [remembered, setRemembered] = useState({ main: mainSignature, value: mainSignature });
  if (remembered.main !== mainSignature) setRemembered({ main: mainSignature, value: mainSignature });
  const rememberedMain = remembered.main === mainSignature ? remembered.value : mainSignature;
  const union = unionFilters([mainFilter ?? emptyFilters, sessionFilters]);
  const offerSave = canManage && !isEmptyFilters(sessionFilters) && filterSignature(union) !== rememberedMain;

  const onClearRef = useAsRef(options.onClearSession);

  const saveForAll = () => {
    setRemembered({ main: mainSignature, value: filterSignature(union) });
    save.mutate(union, {
      onSuccess: () => {
        onClearRef.current();
        envDefaultFilter.setMainPaused(false);
        toast.success(saveSuccessMessage);
      },
      onError: (failure) => toast.error(filterErrorMessage(failure, saveErrorMessage)),
    });
  };

  const panel: MainFilterPanel | undefined = mainFilter
    ? {
        main: {
          filter: mainFilter,
          items: describeMainFilter(mainFilter, lookups),
          updatedBy: envDefaultFilter.mainUpdatedBy,
          updatedAt: envDefaultFilter.mainUpdatedAt,
          isPaused: envDefaultFilter.isMainPaused,
          toggle: envDefaultFilter.toggleMain,
          ...(canManage
            ? {
                removeValue: (group: ChipGroupKey, value: string) =>
                  save.mutate(withoutValue(mainFilter, group, value), { onError: (failure) => toast.error(filterErrorMessage(failure, removeErrorMessage)) }),
              }
            : {}),
        },
      }
    : undefined;

  return {
    envDefaultFilter,
    apiFilters,
    ...(panel ? { panel } : {}),
    ...(offerSave ? { saveAsEnvDefault: { onSave: saveForAll, isSaving: save.isPending } } : {}),
  };
}
