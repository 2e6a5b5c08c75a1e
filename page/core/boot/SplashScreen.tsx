import { useState } from "react";
import { LazyMotion, type TargetAndTransition } from "motion/react";
import * as m from "motion/react-m";
import { appIconUrl } from "../ui/brand";
import { loadMotionFeatures } from "../ui/motion-features";

/** Where the icon starts. */
export const ICON_START = { opacity: 0.25, scale: 0.92 };

/**
 * The icon's two phases: it first grows to full size, and only once there
 * starts pulsing. Starting the pulse's keyframes at once would jump from the
 * start values straight to full size.
 */
export const ICON_PHASES: Record<"entrance" | "pulse", TargetAndTransition> = {
  entrance: { opacity: 1, scale: 1, transition: { duration: 0.45, ease: "easeOut" } },
  pulse: {
    opacity: [1, 0.82, 1],
    scale: [1, 1.08, 1],
    transition: { duration: 1.2, ease: "easeInOut", repeat: Infinity },
  },
};

/** The pulsing application icon shared by the splash and the landing screen. */
export function PulsingAppIcon() {
  const [phase, setPhase] = useState<"entrance" | "pulse">("entrance");
  return (
    <LazyMotion features={loadMotionFeatures}>
      <m.img
        data-phase={phase}
        src={appIconUrl}
        alt="Vorn logo"
        width={80}
        height={80}
        className="size-20"
        initial={ICON_START}
        animate={ICON_PHASES[phase]}
        onAnimationComplete={() => setPhase("pulse")}
      />
    </LazyMotion>
  );
}

/** The full-window brand splash while translations, the user's language or a module load. */
export function SplashScreen() {
  return (
    <LazyMotion features={loadMotionFeatures}>
      <m.div
        data-slot="splash-screen"
        role="status"
        aria-label="Carregando"
        className="fixed inset-0 flex items-center justify-center"
        style={{ zIndex: 9999, backgroundColor: "#5A1980" }}
        initial={{ opacity: 0 }}
        animate={{ opacity: 1 }}
        transition={{ duration: 0.3 }}
      >
        <PulsingAppIcon />
      </m.div>
    </LazyMotion>
  );
}
