import { useCallback, useEffect, useRef, type ComponentProps } from "react";
import appIcon from "./assets/app-icon.svg";
import brandBackground from "./assets/brand-background.svg";
import fullLogo from "./assets/full-logo.svg";
import { autoBlinkPause, blinkScale, BLINK_STEP_MS, BLINK_STEPS } from "./brand-blink";
import { cn, withClasses } from "./cn";

export const appIconUrl: string = appIcon;
export const fullLogoUrl: string = fullLogo;
export const brandBackgroundUrl: string = brandBackground;

const EYES = [
  { cx: 24, cy: 30 },
  { cx: 40, cy: 30 },
] as const;

/** The brand mark with two eyes that blink on hover and, with `autoBlink`, now and then. */
export function VornLogoAnimated({ className, autoBlink = false }: { className?: string; autoBlink?: boolean }) {
  const eyes = useRef<Array<SVGEllipseElement | null>>([]);
  const blinking = useRef(false);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());

  const later = useCallback((run: () => void, delay: number) => {
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      run();
    }, delay);
    timers.current.add(timer);
  }, []);

  const setScale = useCallback((scale: number) => {
    eyes.current.forEach((eye, index) => {
      const centre = EYES[index];
      if (!eye || !centre) return;
      eye.setAttribute(
        "transform",
        `translate(${centre.cx} ${centre.cy}) scale(1 ${scale}) translate(${-centre.cx} ${-centre.cy})`,
      );
    });
  }, []);

  const blink = useCallback(() => {
    if (blinking.current) return;
    blinking.current = true;
    const step = (t: number) => {
      if (t > BLINK_STEPS) {
        setScale(1);
        blinking.current = false;
        return;
      }
      setScale(blinkScale(t));
      later(() => step(t + 1), BLINK_STEP_MS);
    };
    step(1);
  }, [later, setScale]);

  useEffect(() => {
    const pending = timers.current;
    if (autoBlink) {
      const schedule = () =>
        later(() => {
          blink();
          schedule();
        }, autoBlinkPause());
      schedule();
    }
    return () => {
      for (const timer of pending) clearTimeout(timer);
      pending.clear();
      blinking.current = false;
    };
  }, [autoBlink, blink, later]);

  return (
    <svg viewBox="0 0 64 64" role="img" aria-label="Vorn" className={withClasses("size-8", className)} onPointerEnter={blink}>
      <defs>
        <clipPath id="vorn-logo-clip">
          <rect width="64" height="64" rx="16" />
        </clipPath>
      </defs>
      <g clipPath="url(#vorn-logo-clip)">
        <rect width="64" height="64" fill="#5a1880" />
        <path d="M10 40c6 12 38 12 44 0" stroke="#fff" strokeWidth="4" fill="none" strokeLinecap="round" />
        {EYES.map((eye, index) => (
          <ellipse
            key={index}
            ref={(node) => {
              eyes.current[index] = node;
            }}
            cx={eye.cx}
            cy={eye.cy}
            rx="4"
            ry="6"
            fill="#fff"
          />
        ))}
      </g>
    </svg>
  );
}

/** The white logo picture at 50 by 50 px; `initialTheme` does not change it. */
export function Logo({ className, ...props }: Omit<ComponentProps<"img">, "src"> & { initialTheme?: "light" | "dark" }) {
  const { initialTheme: _initialTheme, ...imageProps } = props;
  return <img src={fullLogoUrl} alt="Vorn" width={50} height={50} className={cn("size-[50px] object-contain", className)} {...imageProps} />;
}

export function HeaderIconWrapper({ className, ...props }: ComponentProps<"div">) {
  return <div className={cn("flex size-5 items-center justify-center", className)} {...props} />;
}
