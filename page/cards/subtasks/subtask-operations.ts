// The writes of the subtasks tab: create (through the card write primitive's
// create, queued after the parent's earlier creates), delete, status and order;
// each changes the cached lists first and puts them back when the service
// refuses (status and order through the primitive's held write).
import { apiErrorData } from "../../core/api";
import { useCallback, useMemo } from "react";
import { useQueryClient, type QueryKey } from "@tanstack/react-query";
import { generateUuid } from "../../core/db";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui";
import { fetchSubtaskAmount, finishCard, reorderSubtask } from "../card-api";
import { serverIdOf } from "../card-record";
import { createCardOptimistically } from "../create/use-create-card";
import { isPendingItemsError } from "../status/pending-items";
import type { StatusMutation } from "../status/TaskStatusControl";
import { ChildListCache } from "./child-list-cache";
import { removeChildRow } from "./child-row-writes";
import { adoptServiceIds, insertRow, moveRow, patchRow, removeRow, rowKeyOf, temporaryRowId, type ChildPages, type ChildRow, type ChildScreen } from "../child-rows";
import { subtaskKey } from "./subtask-queries";
import { focusTitleField, isTitleFieldFocused, typedTitles } from "./typed-titles";
import { useChildTitleMutation } from "./title-mutation";

const t = (key: string, fallback: string) => i18n.t(key, fallback);

// Creates of one parent go out one after another for the life of the page,
// so the service's order follows the clicks; a failure does not break the chain.
const createChains = new Map<number, Promise<unknown>>();

interface CreateAnswer {
  card_id?: unknown;
  card?: { id?: unknown; uuid?: unknown; card?: { id?: unknown; uuid?: unknown } } | null;
}

export interface SubtaskOperationsInput {
  parentId: number;
  listKey: QueryKey;
  screen: ChildScreen;
  environmentId: number | null;
  userId: number | null;
  adjustCounters: (pending: number, done?: number) => void;
  /** Told of each new row's service id (held as recently created for 30 s). */
  onCreated: (id: number) => void;
  isRecentlyCreated: (id: unknown) => boolean;
}

export function useSubtaskOperations({ parentId, listKey, screen, environmentId, userId, adjustCounters, onCreated, isRecentlyCreated }: SubtaskOperationsInput) {
  const client = useQueryClient();
  const lists = useMemo(() => new ChildListCache(client, subtaskKey.parent(parentId), "subtasks_count", parentId, fetchSubtaskAmount), [client, parentId]);
  const { mutateAsync: saveTitle } = useChildTitleMutation("subtask");

  const create = useCallback(
    async (where: "top" | "bottom"): Promise<boolean> => {
      if (userId === null || environmentId === null) return false;
      adjustCounters(1);
      const clientId = temporaryRowId();
      const uuid = generateUuid();
      const row: ChildRow = {
        id: clientId,
        __clientId: clientId,
        uuid: `temp-uuid-${clientId}`,
        title: "",
        priority: null,
        date_conclusion: null,
        user_id: userId,
        parent_card_id: parentId,
        card_pivots: [],
        responsable: [],
        subtasks: [],
      } as ChildRow;
      lists.bumpParent(1);
      // the row is shown and held by the create; a refusal puts the list back as it was
      const shownIn = {
        keys: [listKey],
        place: () => {
          lists.rewriteOne(listKey, (data) => insertRow(data, row, where));
          focusTitleField(clientId);
        },
      };
      const created = (async () => {
        const answer = (await createCardOptimistically({
          nameTask: "",
          parent_card_id: parentId,
          environment_id: environmentId,
          user_id: userId,
          cardUuid: uuid,
          shownIn,
          after: createChains.get(parentId),
        })) as CreateAnswer | null;
        const id = serverIdOf(answer?.card_id ?? answer?.card?.id ?? answer?.card?.card?.id);
        if (id === undefined) throw new Error("the create answered no card id");
        const serviceUuid = String(answer?.card?.uuid ?? answer?.card?.card?.uuid ?? uuid);
        lists.rewrite((data) => adoptServiceIds(data, clientId, id, serviceUuid));
        const typed = typedTitles.get(clientId)?.trim();
        // while the title is still being typed its field sends it when left: sent now, the
        // service would record the part typed so far as the subtask's first title
        if (typed && !isTitleFieldFocused(clientId, id)) void saveTitle({ id, title: typed, parent_card_id: parentId, shouldInvalidate: false }).catch(() => undefined);
        if (where === "top") {
          const first = client.getQueryData<ChildPages>(listKey)?.pages[0]?.data ?? [];
          const at = first.findIndex((r) => r.__clientId === clientId);
          const following = serverIdOf(first[at + 1]?.id) ?? null;
          await reorderSubtask(id, { toPosition: 0, screen, previousCardId: null, nextCardId: following }).catch(() => undefined);
        }
        void client.invalidateQueries({ queryKey: lists.parentKey, refetchType: "inactive" });
        return id;
      })();
      createChains.set(parentId, created.catch(() => undefined));
      try {
        const id = await created;
        onCreated(id);
        return true;
      } catch {
        // a refusal has put the list back; a list rewritten meanwhile, or a create answered
        // without its card, still shows the row: only this row goes, the others stay
        lists.rewrite((data) => removeRow(data, clientId));
        lists.bumpParent(-1);
        adjustCounters(-1);
        toast.error(t("error_creating_task", "Erro ao criar tarefa"));
        void lists.refetch();
        return false;
      }
    },
    [adjustCounters, client, environmentId, listKey, lists, onCreated, parentId, saveTitle, screen, userId],
  );

  const remove = useCallback(
    (row: ChildRow): Promise<boolean> => removeChildRow(row, { lists, adjustCounters, errorText: t("error_deleting_task", "Erro ao excluir tarefa") }),
    [adjustCounters, lists],
  );

  const setStatus = useCallback(
    async (change: StatusMutation): Promise<{ ok: boolean }> => {
      const id = serverIdOf(change.id);
      if (id === undefined) return { ok: false };
      const was = Boolean(change.prevStatus);
      const will = Boolean(change.nextStatus);
      const delta = was === will ? 0 : will ? -1 : 1;
      adjustCounters(delta, -delta);
      lists.bumpParent(delta);
      try {
        await lists.write(
          (data) => patchRow(data, id, { date_conclusion: change.nextStatus, progress: change.nextProgress }),
          () => finishCard({ cardId: id, dateConclusion: change.nextStatus, progress: change.nextProgress }),
        );
        // the parent's history tells the change, and this tab hears no push of its own
        void client.invalidateQueries({ queryKey: ["cardHistory"], refetchType: "active" });
        if (change.nextStatus) toast.success(t("task_completed_successfully", "Tarefa completada com sucesso"));
        else if (change.nextProgress) toast.success(t("task_in_progress_successfully", "Tarefa em progresso com sucesso!"));
        else toast.success(t("task_reopened_successfully", "Tarefa reaberta com sucesso!"));
        return { ok: true };
      } catch (error) {
        adjustCounters(-delta, delta);
        lists.bumpParent(-delta);
        // open items of its own: the status control lists them
        if (isPendingItemsError(error)) throw error;
        toast.error(t("error_updating_task_status", "Erro ao atualizar status da tarefa."));
        return { ok: false };
      } finally {
        void lists.refetch();
      }
    },
    [adjustCounters, client, lists],
  );

  /** A row moved to `toIndex` of the screen's order, between `previous` and `next`. */
  const reorder = useCallback(
    async (row: ChildRow, toIndex: number, previous: ChildRow | undefined, next: ChildRow | undefined): Promise<boolean> => {
      const id = serverIdOf(row.id);
      if (id === undefined) return false;
      try {
        await lists.write(
          (data) => moveRow(data, rowKeyOf(row), toIndex),
          () => reorderSubtask(id, { toPosition: toIndex, screen, previousCardId: serverIdOf(previous?.id) ?? null, nextCardId: serverIdOf(next?.id) ?? null }),
        );
        toast.success("Task reordenada com sucesso!");
        return true;
      } catch (error) {
        toast.error("Falha ao atualizar ordem", { description: reorderErrorText(error) });
        return false;
      } finally {
        void lists.refetch();
      }
    },
    [lists, screen],
  );

  return { create, remove, setStatus, reorder, lists, isRecentlyCreated };
}

/** The service's words for a refused move, as far as it gave any. */
export function reorderErrorText(error: unknown): string {
  const data = apiErrorData(error);
  if (typeof data === "string" && data.trim() !== "") return data;
  if (data && typeof data === "object") {
    const { message, error: text, detail } = data as Record<string, unknown>;
    for (const value of [message, text, detail]) if (typeof value === "string" && value !== "") return value;
  }
  const own = (error as { message?: unknown })?.message;
  return typeof own === "string" && own !== "" ? own : "Erro ao reordenar subtask.";
}
