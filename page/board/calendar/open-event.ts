// Opening a calendar entry in task details: a card's own uuid, a recurring
// card's occurrence as its card, a template's occurrence as the card the
// template stands for.
import { useCallback } from "react";
import { useNavigate } from "react-router";
import { getCardModelEditCard, useSelectedCard, useTaskDetails } from "../../cards";
import { useEnterpriseContext } from "../../companies";
import { useEnvironmentContext, useEnvironmentsQuery } from "../../environments";
import type { CalendarEventProps } from "./calendar-events";

/** The card a task template stands for, or null when the lookup fails or names none (nothing is shown then). */
async function templateCardUuid(templateId: number): Promise<string | null> {
  try {
    return (await getCardModelEditCard(templateId)).uuid || null;
  } catch {
    return null;
  }
}

export interface OpenableEvent {
  title: string;
  extendedProps: CalendarEventProps;
}

/** `open(event, { inAddress })`: task details for the entry; with `inAddress` the card's calendar address replaces the current one. */
export function useOpenCalendarEvent() {
  const { openTask, layoutMode } = useTaskDetails();
  const { setSelectedCard } = useSelectedCard();
  const { enterprise } = useEnterpriseContext();
  const { environment } = useEnvironmentContext();
  const companyUuid = enterprise?.uuid;
  const environments = useEnvironmentsQuery(enterprise?.id);
  const navigate = useNavigate();

  const environmentUuidOf = useCallback(
    (props: CalendarEventProps) => {
      const own = props.card.environemnt;
      if (own?.uuid) return own.uuid;
      const listed = (environments.data ?? []).find((e) => own?.id !== undefined && own?.id !== null && e.id === own.id);
      return listed?.uuid ?? environment?.uuid ?? null;
    },
    [environments.data, environment?.uuid],
  );

  return useCallback(
    async (event: OpenableEvent, { inAddress = false } = {}) => {
      const props = event.extendedProps;
      const { card } = props;
      let uuid: string | null = null;
      if (props.isRecurrent) {
        uuid = props.recurrentType === "model" ? await templateCardUuid(card.id) : (card.uuid ?? null);
        if (uuid) openTask(uuid, event.title);
      } else if (card.uuid && card.id) {
        uuid = card.uuid;
        setSelectedCard(card);
        openTask(uuid);
      }
      if (!uuid || !inAddress || layoutMode === "full" || card.private) return;
      const environmentUuid = environmentUuidOf(props);
      if (!companyUuid || !environmentUuid) return;
      navigate(`/c/${companyUuid}/e/${environmentUuid}/calendar?task_id=${encodeURIComponent(uuid)}`, { replace: true });
    },
    [openTask, setSelectedCard, layoutMode, environmentUuidOf, companyUuid, navigate],
  );
}
