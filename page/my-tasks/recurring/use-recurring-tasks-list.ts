// The controller behind both recurring lists, the "Recorrentes" tab and an
// environment's dialog: which items show, who may change them, and which of
// the list's own dialogs is open.
import { useMemo, useState } from "react";
import { useAuth } from "../../auth";
import { useRecurringCards, useTaskDetails, useToggleRecurrence } from "../../cards";
import { useEnterpriseContext, useEnterpriseMembers } from "../../companies";
import { useFoldersQuery } from "../../environments";
import { mayManage, recurringRows, shownPeople, type RecurringPerson, type RecurringRow } from "./recurring-items";

export interface RecurringListOptions {
  /** Only this environment's items (the environment dialog). */
  environmentId?: number | null;
  /** Reads nothing until the environment is known. */
  requireEnvironment?: boolean;
  enabled?: boolean;
  /** Only the signed-in person's own items (the tab). */
  mineOnly?: boolean;
  /** The role the caller holds in `environmentId`, when that is the environment on screen. */
  currentRole?: string | null;
  /** Runs before a task opens in the details (the dialog closes itself). */
  onOpenTask?: () => void;
}

export interface ShownRecurringRow {
  row: RecurringRow;
  people: RecurringPerson[];
  canManage: boolean;
  environment: { name: string; photo?: string | null } | undefined;
}

export function useRecurringTasksList({ environmentId = null, requireEnvironment = false, enabled = true, mineOnly = false, currentRole, onOpenTask }: RecurringListOptions) {
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const userId = user ? Number(user.id) : null;
  const [search, setSearch] = useState("");
  const [configTarget, setConfigTarget] = useState<RecurringRow | null>(null);
  const [disableItem, setDisableItem] = useState<RecurringRow | null>(null);
  const [instancesItem, setInstancesItem] = useState<RecurringRow | null>(null);
  const active = enabled && (!requireEnvironment || environmentId !== null);
  const list = useRecurringCards(undefined, active);
  const rows = useMemo(() => {
    if (!list.data) return null;
    return recurringRows(list.data, { ...(environmentId !== null ? { environmentId } : {}), ...(mineOnly ? { mineOnly: userId } : {}), search });
  }, [list.data, environmentId, mineOnly, userId, search]);
  const folders = useFoldersQuery(enterprise?.id, userId ?? undefined).data;
  const environments = useMemo(() => (folders ? [...folders.environments, ...folders.folders.flatMap((f) => f.environments)] : []), [folders]);
  // the company's members are read only when a row has nobody responsible to show
  const needsMembers = (rows ?? []).some((row) => row.people.length === 0);
  const members = useEnterpriseMembers(needsMembers ? enterprise?.id : undefined).data;
  const toggle = useToggleRecurrence();
  const { openTask } = useTaskDetails();

  const items = useMemo<ShownRecurringRow[] | null>(() => {
    if (!rows) return null;
    const memberById = (id: number): RecurringPerson | undefined => {
      const found = members?.find((m) => Number(m.user.id) === id)?.user as { id: unknown; name?: string } | undefined;
      return found ? { id: Number(found.id), name: found.name ?? "" } : undefined;
    };
    const roleIn = (id: number) => {
      if (currentRole !== undefined && id === environmentId) return currentRole;
      const role = environments.find((e) => e.id === id)?.user_permission?.role_environment;
      return typeof role === "string" ? role : null;
    };
    return rows.map((row) => ({
      row,
      people: userId ? shownPeople(row, userId, memberById) : [],
      canManage: userId !== null && mayManage(row, userId, roleIn, memberById),
      environment: row.environmentId !== null ? environments.find((e) => e.id === row.environmentId) : undefined,
    }));
  }, [rows, members, environments, userId, currentRole, environmentId]);

  const openTaskFromList = (uuid: string, title: string) => {
    onOpenTask?.();
    openTask(uuid, title);
  };

  return {
    items,
    loading: items === null || list.isLoading,
    search,
    setSearch,
    configTarget,
    setConfigTarget,
    disableItem,
    setDisableItem,
    instancesItem,
    setInstancesItem,
    openTaskFromList,
    /** The title and icon open a card; a template has no task to open. */
    handleOpen: (row: RecurringRow) => {
      if (row.type === "card") openTaskFromList(row.uuid, row.title);
    },
    handleEdit: (row: RecurringRow) => setConfigTarget(row),
    handleToggle: (row: RecurringRow) => toggle.mutate({ cardId: row.id, recurrent: !row.active, cardType: row.type }),
    /** Whether one of the list's own dialogs is open over it. */
    dialogOpen: configTarget !== null || disableItem !== null || instancesItem !== null,
  };
}

export type RecurringTasksController = ReturnType<typeof useRecurringTasksList>;
