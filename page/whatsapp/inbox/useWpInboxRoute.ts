import { useCallback, useEffect, useRef } from "react";
import { useLocation, useNavigate, useParams } from "react-router";
import { toast } from "../../core/ui";
import type { Environment } from "../../environments";
import { whatsappService } from "../api/wp-service";

export const UNAVAILABLE_TEXT = "Conversa indisponível";
// One toast however many of the thread's reads are refused at once.
const UNAVAILABLE_TOAST = "wp-conversation-unavailable";

/** A segment of digits names a card; contact ids never are all digits. */
export const isCardSegment = (segment: string | undefined) => segment !== undefined && /^\d+$/.test(segment);

export const selectionMemoryKey = (companyUuid: string | undefined, environmentUuid: string | undefined) =>
  `wpweb:selected:${companyUuid || "?"}:${environmentUuid || "global"}`;

function remembered(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function remember(key: string, value: string | null) {
  try {
    if (value === null) localStorage.removeItem(key);
    else localStorage.setItem(key, value);
  } catch {
    // Private windows may refuse storage; the memory is only a convenience.
  }
}

/** The query string without the named parameters. */
function without(search: string, ...names: string[]): string {
  const params = new URLSearchParams(search);
  for (const name of names) params.delete(name);
  const text = params.toString();
  return text ? `?${text}` : "";
}

interface RouteOptions {
  companyUuid: string | undefined;
  environments: Environment[] | undefined;
}

/**
 * The inbox's address: the selected contact, a card id resolved to its
 * contact, `env` moved into an environment route, the remembered selection,
 * and `message_id` handed to the thread once it can jump.
 */
export function useWpInboxRoute({ companyUuid, environments }: RouteOptions) {
  const { contactId: segment, enterprise_id: companyParam, environment_id: environmentUuid } = useParams();
  const { search } = useLocation();
  const navigate = useNavigate();
  const company = companyParam ?? companyUuid ?? "";
  const base = environmentUuid ? `/c/${company}/e/${environmentUuid}/whatsapp` : `/c/${company}/whatsapp`;
  const memoryKey = selectionMemoryKey(companyUuid ?? companyParam, environmentUuid);
  const envParam = environmentUuid ? null : new URLSearchParams(search).get("env");
  const messageId = new URLSearchParams(search).get("message_id");
  const cardId = isCardSegment(segment) ? segment! : null;
  const contactId = segment && !cardId ? segment : null;

  // Moves `?env=` into the environment's own route, once per value.
  const movedEnv = useRef<string | null>(null);
  useEffect(() => {
    if (!envParam || movedEnv.current === envParam || !environments || companyUuid !== companyParam) return;
    movedEnv.current = envParam;
    const environment = environments.find((env) => String(env.id) === envParam);
    const rest = without(search, "env");
    const tail = segment ? `/${encodeURIComponent(segment)}` : "";
    void navigate(environment ? `/c/${company}/e/${environment.uuid}/whatsapp${tail}${rest}` : `${base}${tail}${rest}`, { replace: true });
  }, [envParam, environments, companyUuid, companyParam, company, base, segment, search, navigate]);

  // A card id becomes its conversation's contact, once per card.
  const resolvedCard = useRef<string | null>(null);
  useEffect(() => {
    if (!cardId || envParam || resolvedCard.current === cardId) return;
    resolvedCard.current = cardId;
    let live = true;
    whatsappService.getCardWpMessages(cardId).then(
      (page) => {
        if (!live) return;
        const contact = page.data.contact?.id;
        if (contact === undefined || contact === null || contact === "") {
          toast.info(UNAVAILABLE_TEXT, { id: UNAVAILABLE_TOAST });
          void navigate(base, { replace: true });
        } else {
          void navigate(`${base}/${encodeURIComponent(String(contact))}${search}`, { replace: true });
        }
      },
      () => {
        if (!live) return;
        toast.info(UNAVAILABLE_TEXT, { id: UNAVAILABLE_TOAST });
        void navigate(base, { replace: true });
      },
    );
    return () => {
      live = false;
      resolvedCard.current = null;
    };
  }, [cardId, envParam, base, search, navigate]);

  // The last contact opened here is remembered and reopened on the next visit without one.
  const firstMount = useRef(true);
  useEffect(() => {
    if (contactId) remember(memoryKey, contactId);
    else if (firstMount.current && !cardId && !envParam) {
      const last = remembered(memoryKey);
      if (last) void navigate(`${base}/${encodeURIComponent(last)}${search}`, { replace: true });
    }
    firstMount.current = false;
  }, [contactId, cardId, envParam, memoryKey, base, search, navigate]);

  const select = useCallback((id: string) => void navigate(`${base}/${encodeURIComponent(id)}`), [base, navigate]);
  const clearSelection = useCallback(() => void navigate(base), [base, navigate]);

  /** A thread that is gone or refused: say so, forget it when remembered, and go back to the list. */
  const unavailable = useCallback(() => {
    toast.info(UNAVAILABLE_TEXT, { id: UNAVAILABLE_TOAST });
    if (contactId && remembered(memoryKey) === contactId) remember(memoryKey, null);
    void navigate(base, { replace: true });
  }, [contactId, memoryKey, base, navigate]);

  const messageJumped = useCallback(() => void navigate(`${base}/${encodeURIComponent(contactId ?? "")}${without(search, "message_id")}`, { replace: true }), [
    base,
    contactId,
    search,
    navigate,
  ]);

  return {
    base,
    environmentUuid,
    contactId,
    pendingJump: contactId && !cardId && !envParam ? messageId : null,
    select,
    clearSelection,
    unavailable,
    messageJumped,
  };
}
