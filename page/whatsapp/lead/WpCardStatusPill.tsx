import { useQueryClient } from "@tanstack/react-query";
import { Check } from "lucide-react";
import { useTranslation } from "react-i18next";
import { cardWrites, STATUS_LOOK, StatusIcon } from "../../cards";
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, toast, Tooltip, TooltipContent, TooltipTrigger } from "../../core/ui";
import { whatsappKeys } from "../api/wp-keys";
import { finishFieldsOf, writeRowsOfCard, type LeadStatus } from "./lead-caches";
import { wpErrorText } from "../api/wp-error-text";

const STATUSES: LeadStatus[] = ["pending", "in_progress", "completed"];
const isLeadStatus = (value: unknown): value is LeadStatus => STATUSES.includes(value as LeadStatus);

/** A lead's card status on its inbox row; the menu changes it through the card's write path. */
export function WpCardStatusPill({ status, contactId, disabled = false }: { status: unknown; contactId: string | number | null | undefined; disabled?: boolean }) {
  const { t } = useTranslation();
  const client = useQueryClient();
  if (!isLeadStatus(status)) return null;
  const look = STATUS_LOOK[status];
  const label = t(look.key, look.text);
  const choose = async (next: LeadStatus) => {
    if (next === status || contactId === null || contactId === undefined || contactId === "") return;
    const fields = finishFieldsOf(next);
    try {
      const write = await cardWrites.setStatus(
        { id: Number(contactId) },
        fields,
        { families: [whatsappKeys.contactPages()], place: () => writeRowsOfCard(client, { id: contactId }, (row) => ({ ...row, card_status: next })) },
      );
      await write.answer;
      toast.success(t("status_updated_successfully", "Status atualizado com sucesso!"));
      void client.invalidateQueries({ queryKey: whatsappKeys.contacts() });
    } catch (error) {
      toast.error(wpErrorText(error) ?? "Erro ao atualizar status");
    }
  };
  const pill = (
    <span className={cn("inline-flex items-center rounded-full px-1 py-0.5")} data-testid="wp-status-pill" data-status={status}>
      <StatusIcon state={status} size={14} />
    </span>
  );
  if (contactId === null || contactId === undefined || contactId === "" || disabled) {
    return (
      <Tooltip>
        <TooltipTrigger asChild>{pill}</TooltipTrigger>
        <TooltipContent>{label}</TooltipContent>
      </Tooltip>
    );
  }
  return (
    <DropdownMenu>
      <DropdownMenuTrigger aria-label={label} title={label} onClick={(event) => event.stopPropagation()}>
        {pill}
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" onClick={(event) => event.stopPropagation()}>
        {STATUSES.map((option) => (
          <DropdownMenuItem key={option} onSelect={() => void choose(option)}>
            <StatusIcon state={option} size={14} />
            <span className="flex-1">{t(STATUS_LOOK[option].key, STATUS_LOOK[option].text)}</span>
            {option === status && <Check className="size-3.5" aria-label="atual" />}
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
