import { Check, ChevronDown, Loader2, X } from "lucide-react";
import { useState, type CSSProperties } from "react";
import { useTranslation } from "../../core/translations";
import { AvatarCircle, hexToRgba } from "../../core/components";
import { Badge, Button, cn, Popover, PopoverContent, PopoverTrigger, Tooltip, TooltipContent, TooltipTrigger } from "../../core/ui";
import type { Enterprise } from "../types";
import { cardCompanyChoice, type ConnectionInvite } from "./connection-invite";

const DEFAULT_COLOR = "#5a1880";

export interface ConnectionInviteCardProps {
  invite: ConnectionInvite;
  activeCompanies: readonly Enterprise[];
  pickedId: number | undefined;
  onPick: (companyId: number) => void;
  /** This card's action runs. */
  busy: boolean;
  onAccept: (company: Enterprise) => void;
  onReject: () => void;
}

/** A scrolling list of companies with fading edges while there is more above or below. */
function CompanyMenu({ companies, onPick }: { companies: readonly Enterprise[]; onPick: (company: Enterprise) => void }) {
  const [edges, setEdges] = useState({ top: false, bottom: companies.length > 5 });
  return (
    <div className="relative">
      <ul
        className="max-h-[212px] overflow-y-auto py-1"
        onScroll={(event) => {
          const box = event.currentTarget;
          setEdges({ top: box.scrollTop > 0, bottom: box.scrollTop + box.clientHeight < box.scrollHeight - 1 });
        }}
      >
        {companies.map((company) => (
          <li key={company.id}>
            <button type="button" className="flex w-full items-center gap-2 px-3 py-2 text-left text-sm hover:bg-muted" onClick={() => onPick(company)}>
              <AvatarCircle name={company.name} photoUrl={company.photo} color={company.color ?? undefined} size="xs" disableTooltip />
              <span className="truncate">{company.name}</span>
            </button>
          </li>
        ))}
      </ul>
      {edges.top && <span className="pointer-events-none absolute inset-x-0 top-0 h-6 bg-gradient-to-b from-popover to-transparent" />}
      {edges.bottom && <span className="pointer-events-none absolute inset-x-0 bottom-0 h-6 bg-gradient-to-t from-popover to-transparent" />}
    </div>
  );
}

/** One received connection invitation: its company choice, accept, and reject after a confirmation. */
export function ConnectionInviteCard({ invite, activeCompanies, pickedId, onPick, busy, onAccept, onReject }: ConnectionInviteCardProps) {
  const { t } = useTranslation();
  const [menuOpen, setMenuOpen] = useState(false);
  const { company: inviter } = invite;
  const tint = inviter.color || DEFAULT_COLOR;
  const choice = cardCompanyChoice(activeCompanies, pickedId);
  const chosen = choice.company;
  const rejectLabel = t("reject_enterprise", "Rejeitar empresa");
  const accept = (
    <Button size="sm" disabled={busy || !chosen} onClick={() => chosen && onAccept(chosen)}>
      {busy ? <Loader2 className="size-4 animate-spin" /> : <Check className="size-4" />}
      {t("accept_invite", "Aceitar")}
    </Button>
  );
  return (
    <article
      data-testid="connection-invite-card"
      aria-label={inviter.name}
      style={inviter.photo ? undefined : ({ borderColor: hexToRgba(tint, 0.35) } as CSSProperties)}
      className="relative flex flex-col gap-3 rounded-2xl border bg-card p-4"
    >
      <Tooltip>
        <TooltipTrigger asChild>
          <Button variant="ghost" size="icon" className="absolute right-2 top-2" aria-label={rejectLabel} disabled={busy} onClick={onReject}>
            <X />
          </Button>
        </TooltipTrigger>
        <TooltipContent>{rejectLabel}</TooltipContent>
      </Tooltip>
      <div className="flex items-center gap-3 pr-8">
        <AvatarCircle name={inviter.name} photoUrl={inviter.photo} color={tint} size="lg" disableTooltip />
        <div className="flex min-w-0 flex-col gap-1">
          <span className="truncate font-medium">{inviter.name}</span>
          <Badge variant="outline" className="self-start">
            {t("invite_connection_badge", "Conexão de empresa")}
          </Badge>
        </div>
      </div>
      {invite.inviter && (
        <p className="text-sm text-muted-foreground">
          {t("invited_by", "Convidado por")} <span className="font-medium text-foreground">{invite.inviter}</span>
        </p>
      )}
      <footer className="mt-auto flex items-center justify-between gap-2">
        {choice.mode === "menu" && (
          <Popover open={menuOpen} onOpenChange={setMenuOpen}>
            <PopoverTrigger asChild>
              <Button variant="outline" size="sm" className="min-w-0 max-w-[60%]" disabled={busy}>
                <span className="truncate">{chosen?.name ?? t("pick_enterprise", "Selecione uma empresa")}</span>
                <ChevronDown className="size-4" />
              </Button>
            </PopoverTrigger>
            <PopoverContent align="start" className="w-64 p-0">
              <CompanyMenu
                companies={activeCompanies}
                onPick={(company) => {
                  onPick(company.id);
                  setMenuOpen(false);
                }}
              />
            </PopoverContent>
          </Popover>
        )}
        {choice.mode === "single" && <span className={cn("truncate text-sm font-medium")}>{chosen?.name}</span>}
        {choice.mode === "none" && <span />}
        {chosen ? (
          accept
        ) : (
          <Tooltip>
            <TooltipTrigger asChild>
              <span tabIndex={0}>{accept}</span>
            </TooltipTrigger>
            <TooltipContent>{t("must_select_enterprise_first", "Primeiro você deve selecionar uma empresa")}</TooltipContent>
          </Tooltip>
        )}
      </footer>
    </article>
  );
}
