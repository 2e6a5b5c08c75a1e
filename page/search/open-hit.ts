import { useCallback } from "react";
import { useNavigate } from "react-router";
import { rememberCardTab, useTaskDetails } from "../cards";
import { useEnterpriseContext } from "../companies";
import { normalizeEnvironment, useEnvironmentContext, useEnvironmentsQuery, type Environment } from "../environments";
import { openTaskPath } from "../layout";
import type { CardHit, ChatHit, MessageHit, NoteHit } from "./search-api";

type CardLike = Pick<CardHit, "id" | "uuid" | "title" | "type" | "environment">;

export type CardDestination = { kind: "in-place" } | { kind: "navigate"; path: string; environment: Environment | null };

/**
 * Where a card hit opens: a private card, a file on a card, or a card of the
 * current board opens in place; a card of another board opens on that board.
 */
export function cardDestination(
  card: CardLike,
  options: { companySegment: string; currentEnvironmentUuid: string | null; environments: Environment[]; forceInPlace?: boolean },
): CardDestination {
  const hitEnvironment = card.environment;
  if (options.forceInPlace || !hitEnvironment || card.type === "privado") return { kind: "in-place" };
  const known = options.environments.find(
    (env) => (hitEnvironment.id !== null && hitEnvironment.id !== undefined && String(env.id) === String(hitEnvironment.id)) || (hitEnvironment.uuid && env.uuid === hitEnvironment.uuid),
  );
  const target = known ?? normalizeEnvironment(hitEnvironment);
  const segment = target?.uuid ?? hitEnvironment.uuid ?? (hitEnvironment.id === null || hitEnvironment.id === undefined ? "" : String(hitEnvironment.id));
  if (!segment || segment === options.currentEnvironmentUuid) return { kind: "in-place" };
  const path = openTaskPath(options.companySegment, segment, cardKey(card));
  return path ? { kind: "navigate", path, environment: target } : { kind: "in-place" };
}

/** The card's key for the details and the address: its uuid, else its id. */
export function cardKey(card: Pick<CardHit, "id" | "uuid">): string {
  return card.uuid ?? String(card.id);
}

export function chatPath(companySegment: string, chatId: string | number, messageId?: string | number): string {
  const base = `/c/${encodeURIComponent(companySegment)}/chat/${encodeURIComponent(String(chatId))}/messages`;
  return messageId === undefined ? base : `${base}?message=${encodeURIComponent(String(messageId))}`;
}

export function notePath(companySegment: string, note: Pick<NoteHit, "id" | "numeric_id">): string {
  const key = note.id ?? note.numeric_id;
  const base = `/c/${encodeURIComponent(companySegment)}/notes`;
  return key === null || key === undefined ? base : `${base}?note=${encodeURIComponent(String(key))}`;
}

/** The actions behind the dialog's rows (mounted while it is open); every one closes the dialog first. */
export function useOpenSearchHit(close: () => void) {
  const navigate = useNavigate();
  const { enterprise } = useEnterpriseContext();
  const { environment, handleEnvironmentChange } = useEnvironmentContext();
  const { openTask, closeTask } = useTaskDetails();
  const environments = useEnvironmentsQuery(enterprise?.id, { enabled: enterprise !== null });
  const companySegment = enterprise ? enterprise.uuid || String(enterprise.id) : "";

  const openCard = useCallback(
    (card: CardLike, options: { tab?: string; inPlace?: boolean } = {}) => {
      close();
      const destination = cardDestination(card, {
        companySegment,
        currentEnvironmentUuid: environment?.uuid ?? null,
        environments: environments.data ?? [],
        forceInPlace: options.inPlace,
      });
      const key = cardKey(card);
      if (destination.kind === "in-place") {
        openTask(key, card.title ?? undefined, undefined, undefined, options.tab ? { tab: options.tab } : undefined);
        return;
      }
      if (options.tab) rememberCardTab(key, options.tab);
      if (destination.environment) handleEnvironmentChange(destination.environment);
      void navigate(destination.path);
    },
    [close, companySegment, environment?.uuid, environments.data, openTask, handleEnvironmentChange, navigate],
  );

  const openChat = useCallback(
    (chat: Pick<ChatHit, "id">, message?: Pick<MessageHit, "message_id">) => {
      close();
      closeTask();
      void navigate(chatPath(companySegment, chat.id, message?.message_id));
    },
    [close, closeTask, companySegment, navigate],
  );

  const openNote = useCallback(
    (note: NoteHit) => {
      if (note.card) {
        openCard({ ...note.card, type: null, environment: note.card.environment ?? null }, { tab: "notes" });
        return;
      }
      close();
      closeTask();
      void navigate(notePath(companySegment, note));
    },
    [close, closeTask, companySegment, navigate, openCard],
  );

  return { openCard, openChat, openNote };
}
