// The two floating layouts of the details: a sheet from the right and a
// centred modal. Both stay mounted; each shows itself while it is the chosen
// layout and a card is open, and leaves after its closing animation.
import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import { Dialog as DialogPrimitive } from "radix-ui";
import { i18n } from "../../core/translations/translations";
import { TooltipProvider, cn } from "../../core/ui";
import { useTaskDetails } from "../task-context/task-details-context";
import { TaskDetailsView } from "./TaskDetailsView";

const SHEET_LEAVE_MS = 360;
const MODAL_LEAVE_MS = 260;
const WIDE_PX = 768;
const MIN_CARD_PERCENT = 30;

/** True from opening until `leaveMs` after closing, so the closing animation can run. */
function useMountedWhile(open: boolean, leaveMs: number): boolean {
  const [mounted, setMounted] = useState(open);
  useEffect(() => {
    if (open) {
      // eslint-disable-next-line react-hooks/set-state-in-effect
      setMounted(true);
      return;
    }
    const timer = setTimeout(() => setMounted(false), leaveMs);
    return () => clearTimeout(timer);
  }, [open, leaveMs]);
  return mounted || open;
}

/** Enter animations run on the frame after mounting. */
function useShown(open: boolean): boolean {
  const [shown, setShown] = useState(false);
  useEffect(() => {
    if (!open) {
      // eslint-disable-next-line react-hooks/set-state-in-effect
      setShown(false);
      return;
    }
    const frame = requestAnimationFrame(() => setShown(true));
    return () => cancelAnimationFrame(frame);
  }, [open]);
  return shown;
}

function useWide(): boolean {
  const [wide, setWide] = useState(() => window.innerWidth >= WIDE_PX);
  useEffect(() => {
    const onResize = () => setWide(window.innerWidth >= WIDE_PX);
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);
  return wide;
}

function ScreenReaderTexts() {
  return (
    <>
      <DialogPrimitive.Title className="sr-only">{i18n.t("task_details", "Detalhes da tarefas")}</DialogPrimitive.Title>
      <DialogPrimitive.Description className="sr-only">
        {i18n.t("edit_task_sheet_description", "Edite os detalhes, campos e atividades desta tarefa.")}
      </DialogPrimitive.Description>
    </>
  );
}

export function SheetFrame({ active }: { active: boolean }) {
  const { isOpen, closeTask } = useTaskDetails();
  const open = active && isOpen;
  const mounted = useMountedWhile(open, SHEET_LEAVE_MS);
  const shown = useShown(open);
  const wide = useWide();
  const [cardPercent, setCardPercent] = useState(70);
  const split = useRef<HTMLDivElement>(null);

  if (!mounted) return null;

  const drag = (event: ReactPointerEvent<HTMLDivElement>) => {
    const box = split.current?.getBoundingClientRect();
    if (!box) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    const move = (e: PointerEvent) => {
      const percent = ((box.right - e.clientX) / box.width) * 100;
      setCardPercent(Math.min(100, Math.max(MIN_CARD_PERCENT, percent)));
    };
    const up = () => {
      window.removeEventListener("pointermove", move);
      window.removeEventListener("pointerup", up);
    };
    window.addEventListener("pointermove", move);
    window.addEventListener("pointerup", up);
  };

  return (
    <DialogPrimitive.Root open={open} modal={false} onOpenChange={(next) => !next && closeTask()}>
      <DialogPrimitive.Portal forceMount>
        <div
          data-slot="task-sheet-layer"
          aria-hidden
          onClick={closeTask}
          className={cn("fixed inset-0 z-[49] bg-black/20 transition-opacity duration-300", shown ? "opacity-100" : "pointer-events-none opacity-0")}
        />
        <DialogPrimitive.Content
          forceMount
          data-slot="task-details-sheet"
          onOpenAutoFocus={(e) => e.preventDefault()}
          onCloseAutoFocus={(e) => e.preventDefault()}
          className={cn(
            "pointer-events-none fixed inset-0 z-50 flex transition-transform duration-300 ease-out outline-none",
            shown ? "translate-x-0" : "translate-x-full",
          )}
        >
          <ScreenReaderTexts />
          {wide ? (
            <div ref={split} className="flex h-full w-full">
              <div data-slot="task-sheet-strip" className="pointer-events-auto h-full" style={{ width: `${100 - cardPercent}%` }} onClick={closeTask} />
              <div
                role="separator"
                aria-orientation="vertical"
                aria-valuenow={Math.round(cardPercent)}
                onPointerDown={drag}
                className="pointer-events-auto h-full w-1.5 cursor-col-resize bg-transparent hover:bg-vorn/30"
              />
              <div className="pointer-events-auto h-full overflow-hidden border-l bg-background shadow-2xl" style={{ width: `${cardPercent}%` }}>
                <TaskDetailsView />
              </div>
            </div>
          ) : (
            <div className="pointer-events-auto m-[10px] flex-1 overflow-hidden rounded-xl bg-background shadow-2xl">
              <TaskDetailsView />
            </div>
          )}
        </DialogPrimitive.Content>
      </DialogPrimitive.Portal>
    </DialogPrimitive.Root>
  );
}

export function ModalFrame({ active }: { active: boolean }) {
  const { isOpen, closeTask } = useTaskDetails();
  const open = active && isOpen;
  const mounted = useMountedWhile(open, MODAL_LEAVE_MS);
  const shown = useShown(open);
  if (!mounted) return null;
  return (
    <DialogPrimitive.Root open={open} modal={false} onOpenChange={(next) => !next && closeTask()}>
      <DialogPrimitive.Portal forceMount>
        <div
          data-slot="task-modal-overlay"
          aria-hidden
          onClick={closeTask}
          className={cn("fixed inset-0 z-[49] bg-black/50 transition-opacity duration-200", shown ? "opacity-100" : "pointer-events-none opacity-0")}
        />
        <DialogPrimitive.Content
          forceMount
          data-slot="task-details-modal"
          onOpenAutoFocus={(e) => e.preventDefault()}
          onCloseAutoFocus={(e) => e.preventDefault()}
          className={cn(
            "fixed top-8 left-8 z-50 h-[calc(100dvh-4rem)] w-[calc(100vw-4rem)] overflow-hidden rounded-2xl border bg-background shadow-2xl transition-[opacity,transform] duration-200 outline-none",
            shown ? "scale-100 opacity-100" : "scale-95 opacity-0",
          )}
        >
          <ScreenReaderTexts />
          <TaskDetailsView />
        </DialogPrimitive.Content>
      </DialogPrimitive.Portal>
    </DialogPrimitive.Root>
  );
}

/** Both frames, each active in its own layout. */
export default function TaskDetailsFrames({ mode }: { mode: "sidebar" | "modal" }) {
  return (
    <TooltipProvider delayDuration={200}>
      <ModalFrame active={mode === "modal"} />
      <SheetFrame active={mode === "sidebar"} />
    </TooltipProvider>
  );
}
