import { ChevronRight, Download, Loader2 } from "lucide-react";
import { useSidebar } from "../../core/sidebar";
import { cn } from "../../core/ui/cn";
import { isDesktop } from "../desktop-bridge";
import { useDesktopUpdate } from "./useDesktopUpdate";

/** The sidebar footer's offer of a downloaded update; only in the shell, only once it is ready or installing. */
export function UpdatePill() {
  const update = useDesktopUpdate();
  const { state, isMobile } = useSidebar();
  if (!isDesktop() || (update.status !== "ready" && update.status !== "installing")) return null;
  const installing = update.status === "installing";
  const label = installing ? (update.isCritical ? "Atualização obrigatória" : "Aplicando atualização") : `Atualização ${update.version ?? ""}`.trim();
  const detail = installing ? "O app vai reiniciar…" : "Clique para instalar";
  const Icon = installing ? Loader2 : Download;
  const icon = <Icon className={cn("size-4 shrink-0", installing && "animate-spin")} aria-hidden="true" />;
  const click = () => void update.apply();

  if (state === "collapsed" && !isMobile) {
    return (
      <button type="button" data-slot="update-pill" title={label} aria-label={label} disabled={installing} onClick={click} className="mx-auto flex size-8 items-center justify-center rounded-full bg-violet-500 text-white disabled:opacity-80">
        {icon}
      </button>
    );
  }
  return (
    <button
      type="button"
      data-slot="update-pill"
      aria-live="polite"
      disabled={installing}
      onClick={click}
      className="w-full rounded-xl bg-[linear-gradient(90deg,#a78bfa,#e879f9,#a78bfa)] bg-[length:200%_100%] p-px motion-safe:animate-gradient-pan disabled:cursor-default"
    >
      <span className="flex items-center gap-2 rounded-[11px] bg-sidebar px-3 py-2 text-left">
        <span className="text-violet-500">{icon}</span>
        <span className="min-w-0 flex-1">
          <span className="block truncate text-sm font-semibold">{label}</span>
          <span className="block truncate text-xs text-muted-foreground">{detail}</span>
        </span>
        {!installing && <ChevronRight className="size-4 text-muted-foreground" aria-hidden="true" />}
      </span>
    </button>
  );
}
