// The picker logic both label pickers share: the environment's labels, Enter
// in the search field, creating a label from the typed text, placing and
// removing labels, every change drawn at once into the card's cached copies.
import { dispatchWindowEvent } from "../../core/events";
import { useMutation, useQuery, useQueryClient, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { useCallback, useMemo, useState, type KeyboardEvent } from "react";
import { useTranslation } from "../../core/translations";
import { toast } from "../../core/ui";
import { DETAILS_FAMILY, BOARD_FAMILY } from "../card-caches";
import { setCardLabelActive } from "../field-calls";
import { cardStore } from "../page-cards";
import { useCurrentEnvironment } from "../current-environment";
import { createLabel, environmentTagsKey, getLabels, labelsKey, LABELS_FRESH_MS } from "./labels-api";
import { cachedPlacements, labelTargets, labelWriteKeys, writePlacements, type ListShape } from "./label-caches";
import { decideEnter, labelIdOf, labelCardActiveSchema, placementOfLabel, randomPaletteColor, type LabelCard, type LabelCardActive } from "./label-records";

const NO_LABELS: LabelCard[] = [];

export interface UseCardLabelsOptions {
  card_id: number | string;
  listTagsActive: readonly LabelCardActive[];
  targetQueryKeys?: readonly QueryKey[];
  targetListShape?: ListShape;
  enabled?: boolean;
  environmentId?: number | null;
}

/** The label query of an environment (the pickers run it only while open). */
export function useEnvironmentLabels(environmentId: number | null | undefined, enabled = true) {
  return useQuery({
    queryKey: labelsKey(environmentId),
    queryFn: () => getLabels(environmentId!),
    staleTime: LABELS_FRESH_MS,
    refetchOnWindowFocus: false,
    enabled: enabled && typeof environmentId === "number" && environmentId > 0,
  });
}

function announce(client: QueryClient, cardId: number) {
  const label_cards_active = cachedPlacements(client, cardId);
  dispatchWindowEvent("card-updated", { card_id: cardId, ...(label_cards_active ? { label_cards_active } : {}) });
}

const placementOf = (label: Pick<LabelCard, "id" | "name" | "color">, id: number): LabelCardActive => ({
  id,
  label_card_id: label.id,
  label_card: { id: label.id, name: label.name, color: label.color },
  active: 1,
});

/** The service's placement in an outbox or call answer (`data`), when it is one. */
function answeredPlacement(answer: unknown): LabelCardActive | undefined {
  const parsed = labelCardActiveSchema.safeParse((answer as { data?: unknown } | null)?.data);
  return parsed.success && parsed.data.id > 0 ? parsed.data : undefined;
}

export function useCardLabels({ card_id, listTagsActive, targetQueryKeys, targetListShape = "nested", enabled = true, environmentId }: UseCardLabelsOptions) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const current = useCurrentEnvironment();
  const envId = environmentId ?? current.environmentId ?? null;
  const cardId = Number(card_id);
  const [text, setText] = useState("");
  const labels = useEnvironmentLabels(envId, enabled);
  const targets = useMemo(() => labelTargets(targetQueryKeys), [targetQueryKeys]);
  const writeKeys = useMemo(() => labelWriteKeys(targets), [targets]);
  const errorText = t("error_updating_labels", "Não foi possível atualizar as etiquetas");

  const write = useCallback(
    (fn: (list: LabelCardActive[]) => LabelCardActive[]) => writePlacements(client, targets, targetListShape, cardId, fn),
    [client, targets, targetListShape, cardId],
  );
  const fail = useCallback(
    (error: unknown) => {
      console.error("[labels] change failed", error);
      toast.error(errorText);
    },
    [errorText],
  );
  const settle = useCallback(
    (extra: QueryKey[] = []) => Promise.all([...targets, [DETAILS_FAMILY], ...extra].map((queryKey) => client.invalidateQueries({ queryKey }))),
    [client, targets],
  );
  /** Puts the service's placement (its real id) in place of the optimistic one. */
  const adopt = useCallback(
    (labelId: number, placement: LabelCardActive | undefined) => {
      if (!placement) return;
      write((list) => list.map((p) => (labelIdOf(p) === labelId && p.id <= 0 ? { ...p, ...placement } : p)));
    },
    [write],
  );

  /** A placement change through the card write primitive, which puts the copies back on a refusal. */
  const placementWrite = useCallback(
    async (send: { op: string } & Record<string, unknown>, change: (list: LabelCardActive[]) => LabelCardActive[]) => {
      const written = await cardStore.writes.write({ card: { id: card_id }, send, families: writeKeys, place: () => write(change) });
      announce(client, cardId);
      return written.answer;
    },
    [card_id, writeKeys, write, client, cardId],
  );

  const activate = useMutation({
    networkMode: "always",
    mutationFn: (label: LabelCard) =>
      placementWrite({ op: "label-add", cardId: card_id, labelCardId: label.id }, (list) => [...list, placementOf(label, -Date.now())]),
    onSuccess: (answer, label) => {
      adopt(label.id, answeredPlacement(answer));
      announce(client, cardId);
      toast.success(t("label_activated_successfully", "Tag ativada com sucesso!"));
    },
    onError: (error) => fail(error),
    onSettled: () => settle(),
  });

  const remove = useMutation({
    networkMode: "always",
    mutationFn: ({ associationId, labelCardId }: { associationId: number; labelCardId: number }) =>
      placementWrite({ op: "label-remove", cardId: card_id, associationId, labelCardId }, (list) => list.filter((p) => labelIdOf(p) !== labelCardId)),
    onSuccess: () => {
      announce(client, cardId);
      toast.success(t("label_successfully_removed", "Tag removida com sucesso!"));
    },
    onError: (error) => fail(error),
    onSettled: () => settle(),
  });

  const create = useMutation({
    networkMode: "always",
    // a new label is placed straight through the service: the primitive's direct path holds and restores the copies
    mutationFn: ({ name, color, tempId }: { name: string; color: string; tempId: number }) =>
      cardStore.writes.direct({
        families: writeKeys,
        place: () => {
          write((list) => [...list, placementOf({ id: tempId, name, color }, tempId - 1)]);
          setText("");
          announce(client, cardId);
        },
        send: async () => {
          const label = await createLabel({ name, color, environment_id: envId!, sort: 0 });
          const answer = await setCardLabelActive(label.id, cardId);
          return { label, placement: answeredPlacement(answer) };
        },
      }),
    onSuccess: ({ label, placement }, { tempId }) => {
      write((list) =>
        list.map((p) => (labelIdOf(p) === tempId ? { ...p, ...(placement ?? {}), label_card_id: label.id, label_card: { id: label.id, name: label.name, color: label.color } } : p)),
      );
      toast.success(t("label_created_and_activated_successfully", "Etiqueta criada e ativada com sucesso!"));
    },
    onError: (error) => fail(error),
    onSettled: () => settle([[BOARD_FAMILY], labelsKey(envId), environmentTagsKey(envId)]),
  });

  const list = labels.data ?? NO_LABELS;

  const activateLabel = useCallback(
    (labelId: number) => {
      if (listTagsActive.some((p) => labelIdOf(p) === labelId)) return;
      const label = list.find((l) => l.id === labelId);
      if (!label) return;
      activate.mutate(label);
    },
    [activate, list, listTagsActive],
  );

  const removeLabel = useCallback(
    (associationId: number, labelCardId: number) => {
      // an optimistic placement has no service id to remove yet
      if (!(associationId > 0)) return;
      remove.mutate({ associationId, labelCardId });
    },
    [remove],
  );

  const createFromText = useCallback(
    (typed: string = text) => {
      const name = typed.trim();
      if (name === "" || !envId) return;
      create.mutate({ name, color: randomPaletteColor(), tempId: -Date.now() });
    },
    [create, envId, text],
  );

  /** Picks a row: a label on the card comes off, another goes on. */
  const toggleLabel = useCallback(
    (label: LabelCard) => {
      const placed = placementOfLabel(label, listTagsActive);
      if (placed) removeLabel(placed.id, labelIdOf(placed) ?? label.id);
      else activateLabel(label.id);
    },
    [activateLabel, listTagsActive, removeLabel],
  );

  const handleKeyDown = useCallback(
    (event: KeyboardEvent<HTMLInputElement>) => {
      if (event.key !== "Enter") return;
      const decision = decideEnter(text, list);
      if (decision.kind === "activate") {
        event.preventDefault();
        event.stopPropagation();
        activateLabel(decision.label.id);
      } else if (decision.kind === "create") {
        event.preventDefault();
        event.stopPropagation();
        createFromText(decision.text);
      }
    },
    [activateLabel, createFromText, list, text],
  );

  return {
    text,
    setText,
    labels: list,
    isLoading: labels.isLoading,
    isFetching: labels.isFetching,
    handleKeyDown,
    createFromText,
    activateLabel,
    removeLabel,
    toggleLabel,
  };
}
