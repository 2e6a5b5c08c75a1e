// The writes of the checklist tab: create, done/reopen, delete and rename,
// each shown in the cached lists first and put back when the service refuses.
import { useCallback, useMemo, useState } from "react";
import { useQueryClient, type QueryKey } from "@tanstack/react-query";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui";
import { fetchChecklistAmount, finishCard } from "../card-api";
import { createCardOptimistically } from "../create/use-create-card";
import { serverIdOf } from "../card-record";
import { toServerDateTime } from "../card-times";
import { ChildListCache } from "../subtasks/child-list-cache";
import { removeChildRow } from "../subtasks/child-row-writes";
import { adoptServiceIds, insertRow, patchRow, removeRow, rowKeyOf, serviceIdOfRow, temporaryRowId, type ChildRow } from "../child-rows";
import { useChildTitleMutation } from "../subtasks/title-mutation";
import { focusTitleField, isTitleFieldFocused, typedTitles } from "../subtasks/typed-titles";
import { checklistKey } from "./checklist-queries";

const t = (key: string, fallback: string) => i18n.t(key, fallback);

export interface ChecklistOperationsInput {
  parentId: number;
  listKey: QueryKey;
  /** The parent's home environment: its items belong there, whichever board the tab shows. */
  environmentId: number | null;
  userId: number | null;
  adjustCounters: (pending: number, done?: number) => void;
}

interface CreateAnswer {
  id?: unknown;
  uuid?: unknown;
  card_id?: unknown;
  subtask?: { id?: unknown; uuid?: unknown } | null;
  card?: { id?: unknown; uuid?: unknown; card?: { id?: unknown; uuid?: unknown } } | null;
}

/** The new item's ids wherever the answer carries them. */
export function createdIds(answer: CreateAnswer): { id: number | undefined; uuid: string | undefined } {
  const id = serverIdOf(answer.card_id ?? answer.subtask?.id ?? answer.card?.card?.id ?? answer.card?.id ?? answer.id);
  const uuid = [answer.card?.card?.uuid, answer.subtask?.uuid, answer.card?.uuid, answer.uuid].find((u): u is string => typeof u === "string" && u !== "");
  return { id, uuid };
}

export function useChecklistOperations({ parentId, listKey, environmentId, userId, adjustCounters }: ChecklistOperationsInput) {
  const client = useQueryClient();
  const lists = useMemo(() => new ChildListCache(client, checklistKey.parent(parentId), "checklist_subtasks_count", parentId, fetchChecklistAmount), [client, parentId]);
  const { mutateAsync: saveTitle } = useChildTitleMutation("checklist");
  const [creating, setCreating] = useState(false);

  const rename = useCallback(
    async (row: ChildRow, text: string): Promise<void> => {
      const id = serviceIdOfRow(row);
      const title = text.trim();
      if (id === undefined || title === "" || title === (row.title ?? "").trim()) return;
      try {
        await saveTitle({ id, title, parent_card_id: parentId });
      } catch {
        toast.error(t("error_updating_item", "Erro ao atualizar o item."));
      } finally {
        void lists.refetch();
      }
    },
    [lists, parentId, saveTitle],
  );

  const create = useCallback(async (): Promise<boolean> => {
    setCreating(true);
    adjustCounters(1);
    await lists.cancel();
    const clientId = temporaryRowId();
    const row = { id: clientId, __clientId: clientId, title: "", date_conclusion: null, user_id: userId, parent_card_id: parentId, responsable: [], checklist: 1 } as ChildRow;
    lists.rewriteOne(listKey, (data) => insertRow(data, row, "top"));
    lists.bumpParent(1);
    focusTitleField(clientId);
    try {
      if (userId === null || environmentId === null) throw new Error("Missing userId or environmentId");
      const answer = (await createCardOptimistically({ nameTask: "", user_id: userId, environment_id: environmentId, parent_card_id: parentId, checklist: true, top: true, annotation: "" })) as CreateAnswer;
      const { id, uuid } = createdIds(answer);
      if (id === undefined) throw new Error("the create answered no card id");
      lists.rewrite((data) => adoptServiceIds(data, clientId, id, uuid));
      const typed = typedTitles.get(clientId)?.trim();
      // while the title is still being typed its field sends it when left: sent now, the part typed
      // so far could reach the service after the whole title and stay as the item's title
      if (typed && !isTitleFieldFocused(clientId, id)) await rename({ ...row, id }, typed);
      toast.success(t("task_created_successfully", "Tarefa criada com sucesso!"));
      return true;
    } catch {
      // only this item goes: the lists may hold items changed meanwhile
      lists.rewrite((data) => removeRow(data, clientId));
      lists.bumpParent(-1);
      adjustCounters(-1);
      toast.error(t("error_creating_item", "Erro ao criar item."));
      return false;
    } finally {
      setCreating(false);
      void lists.refetch();
    }
  }, [adjustCounters, environmentId, listKey, lists, parentId, rename, userId]);

  const toggle = useCallback(
    async (row: ChildRow): Promise<boolean> => {
      const id = serverIdOf(row.id);
      if (id === undefined) return false;
      const completing = !row.date_conclusion;
      const delta = completing ? -1 : 1;
      adjustCounters(delta, -delta);
      // completion times are local "yyyy-MM-dd HH:mm:ss" like every other date
      const conclusion = completing ? toServerDateTime(new Date()) : null;
      lists.bumpParent(delta);
      try {
        await lists.write(
          (data) => patchRow(data, rowKeyOf(row), { date_conclusion: conclusion }),
          () => finishCard({ cardId: id, dateConclusion: conclusion, progress: null }),
        );
        toast.success(completing ? t("item_completed_successfully", "Item concluído com sucesso!") : t("item_reopened_successfully", "Item reaberto com sucesso!"));
        return true;
      } catch {
        adjustCounters(-delta, delta);
        lists.bumpParent(-delta);
        toast.error(t("error_updating_item", "Erro ao atualizar o item."));
        return false;
      } finally {
        void lists.refetch();
      }
    },
    [adjustCounters, lists],
  );

  const remove = useCallback(
    (row: ChildRow): Promise<boolean> => removeChildRow(row, { lists, adjustCounters, errorText: "Erro ao deletar tarefa" }),
    [adjustCounters, lists],
  );

  return { create, toggle, remove, rename, creating };
}
