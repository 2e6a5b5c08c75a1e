import { useEffect, useState } from "react";
import { Check } from "lucide-react";
import { cn } from "../../core/ui/cn";

/** The check shown when an upload reaches 100 %: it fades after 1.2 s and is gone at 1.5 s. */
export function UploadDoneCheck({ size, className }: { size: number; className?: string }) {
  const [phase, setPhase] = useState<"shown" | "fading" | "gone">("shown");
  useEffect(() => {
    const fade = setTimeout(() => setPhase("fading"), 1200);
    const gone = setTimeout(() => setPhase("gone"), 1500);
    return () => {
      clearTimeout(fade);
      clearTimeout(gone);
    };
  }, []);
  if (phase === "gone") return null;
  return (
    <div
      data-slot="upload-done-check"
      className={cn("pointer-events-none absolute inset-0 flex items-center justify-center bg-black/40 transition-opacity duration-300", phase === "fading" && "opacity-0", className)}
    >
      <span className="flex items-center justify-center rounded-full bg-black text-white" style={{ width: size, height: size }}>
        <Check style={{ width: size / 2, height: size / 2 }} aria-hidden="true" />
      </span>
    </div>
  );
}
